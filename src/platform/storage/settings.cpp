// Stored settings in SQLite: opening with a real integrity check, recovery from a bad file, cached statements.
#include "platform/storage/settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/core/world_state.h"
#include "platform/device/device.h"

namespace engine::settings {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
constexpr const char* kBackupSuffix = ".bak";

// The value column has no declared type on purpose: SQLite then keeps each value as it was bound
// (integer or text), so the kind of a setting needs no column of its own.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)";

struct Statements {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* all = nullptr;
};

// The player's store is one for the process; every world reads and writes it (unless its writes are kept
// apart) under this lock, so worlds on other threads can read it too.
std::recursive_mutex storeMutex;
sqlite3* database = nullptr;
Statements statements;
std::string storeName;  // for log lines: the file, or "memory"

void finalizeStatements(Statements& s) {
    for (sqlite3_stmt* st : {s.read, s.write, s.has, s.all}) sqlite3_finalize(st);
    s = Statements{};
}

bool prepareStatements(sqlite3* db, Statements& s) {
    auto prepare = [db](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    const bool ok = prepare("SELECT value FROM settings WHERE key = ?1", &s.read) &&
                    prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &s.write) &&
                    prepare("SELECT 1 FROM settings WHERE key = ?1", &s.has) &&
                    prepare("SELECT key, value FROM settings ORDER BY key", &s.all);
    if (!ok) finalizeStatements(s);
    return ok;
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs a one-column query; false (with the reason) when SQLite reports an error part way.
bool queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& reason) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// SQLite takes a file of 0 or 1 byte (what a write on a full disk can leave) for an empty database,
// so the header is checked first: every store of ours is at least one page with SQLite's header.
bool hasDatabaseHeader(const fs::path& file, std::string& reason) {
    constexpr std::string_view kHeader{"SQLite format 3\0", 16};
    constexpr std::uintmax_t kSmallestStore = 512;
    std::error_code ec;
    // Only a regular file is opened at all: reading a pipe would wait for ever.
    if (!fs::is_regular_file(file, ec)) {
        reason = "it is not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    char start[16] = {};
    if (ec || !in.read(start, sizeof start) || size < kSmallestStore ||
        std::string_view(start, sizeof start) != kHeader) {
        reason = "it is not a database file (" + (ec ? ec.message() : std::to_string(size) + " bytes") + ")";
        return false;
    }
    return true;
}

// A table that passes the shape check may still refuse our values (a view, a CHECK constraint, a
// trigger): one integer and one text are written and rolled back. Only a refusal of the file's own
// making counts; a busy or full disk says nothing about the file.
bool takesWrites(sqlite3* db, std::string& reason) {
    if (sqlite3_db_readonly(db, "main") == 1) return true;
    // A whole transaction rolled back leaves the file exactly as it was.
    if (!execute(db, "BEGIN")) return true;
    const bool ok = execute(db,
                            "INSERT OR REPLACE INTO settings (key, value) VALUES ('settings write check', 1);"
                            "INSERT OR REPLACE INTO settings (key, value) VALUES ('settings write check', 'text')");
    const int code = sqlite3_errcode(db) & 0xff;
    if (!ok) reason = std::string("its settings table cannot be written: ") + sqlite3_errmsg(db);
    execute(db, "ROLLBACK");
    return ok || !(code == SQLITE_ERROR || code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH ||
                   code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_READONLY);
}

// sqlite3_open succeeds on any file, garbage included, so the file is only trusted once SQLite has
// checked its pages, our table has the expected shape and takes writes, and every row could be read.
bool checkStore(sqlite3* db, std::string& reason) {
    std::vector<std::string> rows;
    // The full check, since the quick one does not compare indexes with their table; a store of ours
    // is a few pages, so it costs nothing.
    if (!queryColumn(db, "PRAGMA integrity_check", rows, reason)) return false;
    if (rows.empty() || rows.front() != "ok") {
        reason = rows.empty() ? "integrity check gave no answer" : "integrity check failed: " + rows.front();
        return false;
    }
    rows.clear();
    if (!queryColumn(db, "SELECT name FROM pragma_table_info('settings')", rows, reason)) return false;
    if (rows.empty()) {
        reason = "it is a database without a settings table";
        return false;
    }
    if (rows != std::vector<std::string>{"key", "value"}) {
        reason = "its settings table has another shape";
        return false;
    }
    if (!takesWrites(db, reason)) return false;
    Statements statementsCheck;
    if (!prepareStatements(db, statementsCheck)) {
        reason = std::string("its statements cannot be prepared: ") + sqlite3_errmsg(db);
        return false;
    }
    finalizeStatements(statementsCheck);
    rows.clear();
    return queryColumn(db, "SELECT key FROM settings", rows, reason);
}

void closeDatabase(sqlite3*& db) {
    sqlite3_close(db);
    db = nullptr;
}

// Opens and checks a store file; null with the reason when it cannot be trusted.
sqlite3* openChecked(const fs::path& file, int flags, std::string& reason) {
    if (!hasDatabaseHeader(file, reason)) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : "out of memory";
        closeDatabase(db);
        return nullptr;
    }
    if (!checkStore(db, reason)) {
        closeDatabase(db);
        return nullptr;
    }
    // A file we may write that SQLite still takes as read-only (once it has read its header) names a file
    // format newer than SQLite's there, or a damaged one: every launch's changes would be lost with it.
    if ((flags & SQLITE_OPEN_READWRITE) != 0 && sqlite3_db_readonly(db, "main") == 1 &&
        ::access(file.c_str(), W_OK) == 0) {
        reason = "its header makes it read-only (a file format newer than SQLite's, or a damaged header)";
        closeDatabase(db);
    }
    return db;
}

bool copyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return false;
    const int stepResult = sqlite3_backup_step(backup, -1);
    const int finishResult = sqlite3_backup_finish(backup);
    return stepResult == SQLITE_DONE && finishResult == SQLITE_OK;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves a bad file aside, never deleting it: the player's data may still be recoverable by hand.
// Its rollback journal goes with it, so that SQLite never replays it onto a restored file.
bool moveAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        log::error("settings: cannot move " + file.string() + " aside: " + ec.message());
        return false;
    }
    log::error("settings: kept the bad file as " + target.string());
    const fs::path journal = file.string() + "-journal";
    if (fs::exists(journal, ec)) fs::rename(journal, target.string() + "-journal", ec);
    return true;
}

// A copy in the making that a crash cut short goes with its journal: SQLite would otherwise take the
// stale journal for the next copy of the same name and roll it into that one.
void removeWithJournal(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file.string() + "-journal", ec);
}

void refreshBackup(sqlite3* db, const fs::path& backupFile) {
    // Written beside and renamed over, so a crash while copying never spoils the last good backup.
    const fs::path partial = backupFile.string() + ".partial";
    std::error_code ec;
    removeWithJournal(partial);
    sqlite3* copy = nullptr;
    bool ok =
        sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        copyDatabase(db, copy);
    closeDatabase(copy);
    if (ok) fs::rename(partial, backupFile, ec);
    if (!ok || ec) {
        log::warning("settings: cannot refresh the backup " + backupFile.string());
        removeWithJournal(partial);
    }
}

// A new store is made beside its place and renamed into it, so that a crash part way never leaves
// a half-made store (SQLite writes nothing until the table exists) where the game looks for one.
bool placeStore(const fs::path& storeFile, sqlite3* from) {
    const fs::path fresh = storeFile.string() + ".new";
    std::error_code ec;
    removeWithJournal(fresh);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              (from ? copyDatabase(from, db) : execute(db, kCreateTable));
    closeDatabase(db);
    if (ok) fs::rename(fresh, storeFile, ec);
    if (!ok || ec) {
        removeWithJournal(fresh);
        return false;
    }
    return true;
}

// A backup is only restored once it passes the same check as the store itself.
bool restoreBackup(const fs::path& backupFile, const fs::path& storeFile) {
    std::error_code ec;
    if (!fs::exists(backupFile, ec)) return false;
    std::string reason;
    sqlite3* backup = openChecked(backupFile, SQLITE_OPEN_READONLY, reason);
    if (!backup) {
        log::error("settings: the backup " + backupFile.string() + " is unusable too: " + reason);
        moveAside(backupFile);
        return false;
    }
    const bool ok = placeStore(storeFile, backup);
    closeDatabase(backup);
    if (ok)
        log::error("settings: restored the values of the backup " + backupFile.string());
    else
        log::error("settings: cannot restore the backup " + backupFile.string());
    return ok;
}

// How many times the game has erased every key of this store; kept in the file's header.
std::int64_t eraseGeneration(sqlite3* db, const char* schema) {
    std::vector<std::string> rows;
    std::string reason;
    const std::string sql = std::string("PRAGMA ") + schema + ".user_version";
    if (!queryColumn(db, sql.c_str(), rows, reason) || rows.empty()) return 0;
    return std::stoll(rows.front());
}

// Keys that the backup holds and the store lacks, while the game has erased nothing since the
// backup was taken, were lost by something else: they are taken back before the backup is refreshed,
// so that a backup never gives way to a store with fewer keys. The backup is read through a
// connection of its own: attached to the store's, a header that disagrees with the store's (its text
// encoding, say) would leave the store's connection unable to prepare anything.
void takeBackLostKeys(sqlite3* db, const fs::path& backupFile) {
    std::error_code ec;
    if (sqlite3_db_readonly(db, "main") == 1 || !fs::exists(backupFile, ec)) return;
    std::string reason;
    sqlite3* backup = openChecked(backupFile, SQLITE_OPEN_READONLY, reason);
    if (!backup) return;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* insert = nullptr;
    int taken = 0;
    bool failed = false;
    if (eraseGeneration(backup, "main") >= eraseGeneration(db, "main") &&
        sqlite3_prepare_v2(backup, "SELECT key, value FROM settings", -1, &rows, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO settings (key, value) VALUES (?1, ?2)", -1, &insert, nullptr) ==
            SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            sqlite3_bind_value(insert, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(insert, 2, sqlite3_column_value(rows, 1));
            if (sqlite3_step(insert) != SQLITE_DONE) failed = true;
            taken += sqlite3_changes(db);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    closeDatabase(backup);
    if (failed)
        log::error("settings: cannot take back the keys missing from the store: " + std::string(sqlite3_errmsg(db)));
    else if (taken > 0)
        log::error("settings: " + std::to_string(taken) +
                   " keys missing from the store were taken back from the backup " + backupFile.string());
}

sqlite3* openInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK ||
        !execute(db, kCreateTable))
        closeDatabase(db);
    return db;
}

// The backup that open left for refreshPendingBackup; empty when there is none.
fs::path pendingBackup;

// The file store with its recovery; null when no file can be used at all.
sqlite3* openFileStore(const fs::path& directory, BackupRefresh refresh) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec || !fs::is_directory(directory, ec)) {
        log::error("settings: cannot create the data directory " + directory.string() +
                   (ec ? ": " + ec.message() : ": it is not a directory"));
        return nullptr;
    }
    const fs::path file = directory / kFileName;
    const fs::path backupFile = file.string() + kBackupSuffix;
    const int flags = SQLITE_OPEN_READWRITE;
    std::string reason;
    removeWithJournal(file.string() + ".new");  // left by a crash while a store was being made
    // SQLite would read a journal that is a pipe for ever: anything but a regular file goes aside.
    const fs::path journal = file.string() + "-journal";
    if (fs::exists(fs::symlink_status(journal, ec)) && !fs::is_regular_file(fs::symlink_status(journal, ec))) {
        log::error("settings: " + journal.string() + " is not a regular file");
        moveAside(journal);
    }
    if (!fs::exists(file, ec) && !restoreBackup(backupFile, file) && !placeStore(file, nullptr)) {
        log::error("settings: cannot create " + file.string());
        return nullptr;
    }
    sqlite3* db = openChecked(file, flags, reason);
    if (!db) {
        log::error("settings: cannot use " + file.string() + ": " + reason);
        if (!moveAside(file)) return nullptr;
        if (!restoreBackup(backupFile, file)) {
            log::error("settings: starting with empty settings");
            if (!placeStore(file, nullptr)) return nullptr;
        }
        db = openChecked(file, flags, reason);
        if (!db) {
            log::error("settings: cannot use " + file.string() + ": " + reason);
            return nullptr;
        }
    }
    takeBackLostKeys(db, backupFile);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Reads stay right and writes last for this launch, instead of failing one by one.
        log::error("settings: " + file.string() + " is read-only; changes last for this launch only");
        sqlite3* memory = openInMemory();
        if (memory && !copyDatabase(db, memory)) closeDatabase(memory);
        closeDatabase(db);
        return memory;
    }
    if (refresh == BackupRefresh::AtOpen)
        refreshBackup(db, backupFile);
    else
        pendingBackup = backupFile;
    return db;
}

// An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
bool bindText(sqlite3_stmt* st, int index, std::string_view text) {
    return sqlite3_bind_text(st, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return bindText(st, 1, key);
}

std::string columnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return text
               ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, column)))
               : std::string();
}

// A stored integer outside 32 bits (only possible by editing the file) is not one of our values.
std::int32_t columnInt(sqlite3_stmt* st, int column) {
    const sqlite3_int64 value = sqlite3_column_int64(st, column);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(value);
}

// No key stands for the write that touches every key (the empty text is a key like any other).
std::string describeWrite(std::optional<std::string_view> key) {
    return key ? "storing \"" + std::string(*key) + "\"" : "erasing every key";
}

// While writes fail (a full disk) the game goes on with one clear line, not one line a write; the
// first write that succeeds again says so.
bool writesFailing = false;

void noteWrite(bool ok, std::optional<std::string_view> key) {
    if (ok && writesFailing) {
        writesFailing = false;
        log::info("settings: writes to " + storeName + " succeed again");
    } else if (!ok && !writesFailing) {
        writesFailing = true;
        log::error("settings: " + describeWrite(key) + " failed in " + storeName + ": " + sqlite3_errmsg(database) +
                   "; further failed writes are not logged until one succeeds");
    }
}

// Steps a write statement to its end; a failure is logged and the game goes on.
// A committed write is handed on to be made durable at once (the browser build's storage needs it).
void runWrite(sqlite3_stmt* st, std::optional<std::string_view> key) {
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    noteWrite(ok, key);
    if (ok) device::persistData();
    sqlite3_reset(st);
}

// Whether the store holds this key with this value, of the same kind (an integer or a text), already:
// such a write would change nothing on disk, and its transaction's syncs are the dearest part of a write.
bool holds(std::string_view key, const std::int32_t* intValue, const std::string_view* textValue) {
    if (!database || !bindKey(statements.read, key)) return false;
    bool same = false;
    if (sqlite3_step(statements.read) == SQLITE_ROW) {
        const int type = sqlite3_column_type(statements.read, 0);
        if (intValue) same = type == SQLITE_INTEGER && sqlite3_column_int64(statements.read, 0) == *intValue;
        if (textValue) same = type == SQLITE_TEXT && columnText(statements.read, 0) == *textValue;
    }
    sqlite3_reset(statements.read);
    return same;
}

// Reads of a store never opened give the defaults; a write is lost, which is worth a line.
bool readyToWrite(std::optional<std::string_view> key) {
    if (database) return true;
    log::error("settings: no store is open; " + describeWrite(key) + " is lost");
    return false;
}

}  // namespace

bool open(const fs::path& dataDirectory, BackupRefresh refresh) {
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    close();
    writesFailing = false;
    database = openFileStore(dataDirectory, refresh);
    // A new store, its refreshed backup or a recovery's moves are worth keeping like any write.
    device::persistData();
    if (database && prepareStatements(database, statements)) {
        storeName = (dataDirectory / kFileName).string();
        return true;
    }
    if (database)
        log::error(std::string("settings: the store's statements cannot be prepared: ") + sqlite3_errmsg(database));
    closeDatabase(database);
    pendingBackup.clear();  // the backup stays the last good store's, never a copy of the memory's
    log::error("settings: keeping settings in memory for this launch");
    database = openInMemory();
    if (database && !prepareStatements(database, statements)) closeDatabase(database);
    storeName = "memory";
    return false;
}

void refreshPendingBackup() {
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (pendingBackup.empty()) return;
    if (database) {
        refreshBackup(database, pendingBackup);
        device::persistData();
    }
    pendingBackup.clear();
}

void close() {
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    refreshPendingBackup();
    finalizeStatements(statements);
    closeDatabase(database);
}

bool isOpen() {
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    return database != nullptr;
}

namespace {
// A world's writes kept apart: while set, they land here and are forgotten at its end; reads see them first.
struct KeptApart : WorldState::Part {
    ScratchLayer layer;
};
const WorldState::Registration<KeptApart> kKeptApartPart;

ScratchLayer& scratchLayer() { return WorldState::current().part<KeptApart>().layer; }

const Entry* scratchEntry(std::string_view key) {
    const ScratchLayer& scratch = scratchLayer();
    if (!scratch) return nullptr;
    const auto it = scratch->find(key);
    return it == scratch->end() ? nullptr : &it->second;
}
}  // namespace

void beginScratch() { scratchLayer().emplace(); }
void endScratch() { scratchLayer().reset(); }
bool inScratch() { return scratchLayer().has_value(); }

std::int32_t getInt(std::string_view key) {
    if (const Entry* e = scratchEntry(key)) return e->isText ? 0 : e->intValue;
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (!database || !bindKey(statements.read, key)) return 0;
    std::int32_t value = 0;
    if (sqlite3_step(statements.read) == SQLITE_ROW && sqlite3_column_type(statements.read, 0) == SQLITE_INTEGER)
        value = columnInt(statements.read, 0);
    sqlite3_reset(statements.read);
    return value;
}

std::string getText(std::string_view key) {
    if (const Entry* e = scratchEntry(key)) return e->isText ? e->textValue : std::string();
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (!database || !bindKey(statements.read, key)) return {};
    std::string value;
    if (sqlite3_step(statements.read) == SQLITE_ROW && sqlite3_column_type(statements.read, 0) == SQLITE_TEXT)
        value = columnText(statements.read, 0);
    sqlite3_reset(statements.read);
    return value;
}

void setInt(std::string_view key, std::int32_t value) {
    if (ScratchLayer& scratch = scratchLayer()) {
        (*scratch)[std::string(key)] = Entry{std::string(key), false, value, {}};
        return;
    }
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (readyToWrite(key) && !holds(key, &value, nullptr) && bindKey(statements.write, key)) {
        sqlite3_bind_int(statements.write, 2, value);
        runWrite(statements.write, key);
    }
    if (trace::enabled()) {
        trace::Event ev("setting");
        ev["key"] = std::string(key);
        ev["int"] = value;
        trace::emit(ev);
    }
}

void setText(std::string_view key, std::string_view value) {
    if (ScratchLayer& scratch = scratchLayer()) {
        (*scratch)[std::string(key)] = Entry{std::string(key), true, 0, std::string(value)};
        return;
    }
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (readyToWrite(key) && !holds(key, nullptr, &value) && bindKey(statements.write, key)) {
        bindText(statements.write, 2, value);
        runWrite(statements.write, key);
    }
    if (trace::enabled()) {
        trace::Event ev("setting");
        ev["key"] = std::string(key);
        ev["text"] = std::string(value);
        trace::emit(ev);
    }
}

bool hasKey(std::string_view key) {
    if (scratchEntry(key)) return true;
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (!database || !bindKey(statements.has, key)) return false;
    const bool found = sqlite3_step(statements.has) == SQLITE_ROW;
    sqlite3_reset(statements.has);
    return found;
}

void eraseAll() {
    // The erasure counts up the store's erase generation in the same transaction, so that the next
    // start knows the keys the backup still holds were erased by the game and not lost.
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (readyToWrite(std::nullopt)) {
        const std::string sql = "BEGIN IMMEDIATE; DELETE FROM settings; PRAGMA user_version = " +
                                std::to_string(eraseGeneration(database, "main") + 1) + "; COMMIT";
        const bool ok = execute(database, sql.c_str());
        noteWrite(ok, std::nullopt);
        if (ok)
            device::persistData();
        else
            execute(database, "ROLLBACK");
    }
    if (trace::enabled()) trace::emit(trace::Event("settings_erased"));
}

std::vector<Entry> all() {
    std::vector<Entry> entries;
    const std::lock_guard<std::recursive_mutex> storeHeld(storeMutex);
    if (!database) return entries;
    sqlite3_stmt* st = statements.all;
    sqlite3_reset(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry entry;
        entry.key = columnText(st, 0);
        entry.isText = sqlite3_column_type(st, 1) == SQLITE_TEXT;
        if (entry.isText)
            entry.textValue = columnText(st, 1);
        else if (sqlite3_column_type(st, 1) == SQLITE_INTEGER)
            entry.intValue = columnInt(st, 1);
        entries.push_back(std::move(entry));
    }
    sqlite3_reset(st);
    return entries;
}

}  // namespace engine::settings
