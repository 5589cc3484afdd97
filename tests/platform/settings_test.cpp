// Stored settings: values across restarts, kinds and defaults, the trace, and recovery from bad files.
#include "platform/storage/settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/device/device.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, with no error, so callers that need real
// content check for it.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// store is opened on it.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Creates the database file if there is none and runs all the statements in the text. An ASSERT
// here leaves only this helper, not the test that called it.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The settings store and the trace are shared by the whole process; the fixture gives each test a
// data folder of its own and closes both afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        std::string pattern = (fs::temp_directory_path() / "zintaro-settings-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string's own buffer, so the pattern
        // becomes the folder's path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Only named here, not created: settings::open has to make the folder, and a test that
        // places a file in it first must make it itself.
        dataDir = root / "data";
        storeFile = dataDir / "settings.db";
    }
    void TearDown() override {
        // The store is closed before its files are deleted. This also runs after tests that closed
        // it already or never opened it.
        settings::close();
        trace::close();
        fs::remove_all(root);
    }

    // Files moved aside as bad, beside the store.
    std::vector<fs::path> keptAside(const std::string& prefix = "settings.db.corrupt-") const {
        // The data folder must exist, or the iterator throws, so this is called after an open. The
        // default prefix does not match a backup set aside, whose name starts with
        // "settings.db.bak.corrupt-", so the two are counted apart.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }

    // One single line must meet all three conditions: error level, the "settings:" start and the
    // given text. Matches spread over several lines do not count.
    static bool loggedErrorNaming(const log::Capture& capture, const std::string& text) {
        for (const log::Line& line : capture.lines())
            if (line.level == log::Level::Error && line.text.starts_with("settings:") &&
                line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path root, dataDir, storeFile;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_TRUE(fs::exists(storeFile));
    settings::setInt("record", 12);
    settings::setInt("lowest", INT32_MIN);
    settings::setInt("highest", INT32_MAX);
    settings::setText("LastScene", "inicio");
    // Closing and opening again makes the reads below come from the file and not from anything
    // kept in memory.
    settings::close();
    EXPECT_FALSE(settings::isOpen());

    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 12);
    EXPECT_EQ(settings::getInt("lowest"), INT32_MIN);
    EXPECT_EQ(settings::getInt("highest"), INT32_MAX);
    EXPECT_EQ(settings::getText("LastScene"), "inicio");
}

TEST_F(SettingsTest, AWriteIsKeptWhenTheProcessDiesRightAfterIt) {
    // The block runs in a child process. _Exit skips destructors and exit handlers and nothing
    // closes the store, so the value survives only if setInt had committed it before returning.
    EXPECT_EXIT(
        {
            settings::open(dataDir);
            settings::setInt("record", 321);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent had not opened the store itself, so what it reads can only have come from the
    // child through the file.
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 321);
}

TEST_F(SettingsTest, DefaultsAndKindReplacement) {
    ASSERT_TRUE(settings::open(dataDir));
    // An absent key reads as 0 or the empty text, just like a stored nought or empty text; only
    // hasKey tells the two apart.
    EXPECT_EQ(settings::getInt("sonido"), 0);
    EXPECT_EQ(settings::getText("sonido"), "");
    EXPECT_FALSE(settings::hasKey("sonido"));

    settings::setText("k", "12");
    EXPECT_EQ(settings::getInt("k"), 0) << "text never reads as a number";
    EXPECT_EQ(settings::getText("k"), "12");
    settings::setInt("k", 7);
    EXPECT_EQ(settings::getInt("k"), 7);
    EXPECT_EQ(settings::getText("k"), "") << "writing an integer replaces the text";
    // An empty text is a value: the key must exist afterwards, and the 7 before it must be gone.
    settings::setText("k", "");
    EXPECT_TRUE(settings::hasKey("k"));
    EXPECT_EQ(settings::getInt("k"), 0);
    EXPECT_EQ(settings::getText("k"), "");
}

TEST_F(SettingsTest, EraseAllRemovesEveryKeyForGood) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    settings::eraseAll();
    EXPECT_FALSE(settings::hasKey("record"));
    EXPECT_TRUE(settings::all().empty());
    // Written after the erasure, so it must still be there after the restart while the earlier
    // keys are not.
    settings::setInt("selCharIdLeft", 3);
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 0);
    EXPECT_EQ(settings::getText("LastScene"), "");
    EXPECT_EQ(settings::getInt("selCharIdLeft"), 3);
}

TEST_F(SettingsTest, AllListsEntriesByKeyWithTheirKinds) {
    ASSERT_TRUE(settings::open(dataDir));
    // Written in the order b, c, a, so the sorted result cannot come from the order of insertion.
    settings::setText("b", "dos");
    settings::setInt("c", -3);
    settings::setInt("a", 1);
    const std::vector<settings::Entry> entries = settings::all();
    // Fatal, because the lines below index the entries.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_FALSE(entries[0].isText);
    EXPECT_EQ(entries[0].intValue, 1);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_TRUE(entries[1].isText);
    EXPECT_EQ(entries[1].textValue, "dos");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].intValue, -3);
}

TEST_F(SettingsTest, WritesAndErasureAreTraced) {
    ASSERT_TRUE(settings::open(dataDir));
    trace::captureToMemory();
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    settings::eraseAll();
    std::istringstream lines(trace::takeCaptured());
    std::vector<trace::Json> events;
    // The trace is one JSON object to a line, so each line is parsed by itself.
    for (std::string line; std::getline(lines, line);) {
        trace::Json event = trace::Json::parse(line);
        EXPECT_TRUE(event.contains("frame") && event.contains("step")) << line;
        // Frame and step are only checked for presence and then removed, so that the rest can be
        // compared as exact text.
        event.erase("frame");
        event.erase("step");
        events.push_back(event);
    }
    ASSERT_EQ(events.size(), 3u);
    // The expected texts also fix the order of the members and the name of the value's member:
    // "int" for a number, "text" for a text.
    EXPECT_EQ(events[0].dump(), R"({"ev":"setting","key":"record","int":12})");
    EXPECT_EQ(events[1].dump(), R"({"ev":"setting","key":"LastScene","text":"inicio"})");
    EXPECT_EQ(events[2].dump(), R"({"ev":"settings_erased"})");
}

TEST_F(SettingsTest, KeysAndTextsWithOddCharactersAreKeptApart) {
    // These would go wrong if keys were pasted into SQL, matched as patterns ("%" and "_" are
    // wildcards of LIKE), trimmed, or if the empty key were taken for none.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"", "'); DROP TABLE settings; --", "", "%", "_", "ñandú", "line\nbreak", " spaced ",
    };
    ASSERT_TRUE(settings::open(dataDir));
    // Each value contains its own key, so two keys mixed up would show in the reads below.
    for (size_t i = 0; i < keys.size(); ++i) settings::setText(keys[i], "value of " + keys[i] + "'\"");
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));
    for (const std::string& key : keys) EXPECT_EQ(settings::getText(key), "value of " + key + "'\"") << key;
    // The count shows that no two keys were merged and no extra ones appeared.
    EXPECT_EQ(settings::all().size(), keys.size());
}

// Every way a store file can be unusable ends the same way: kept aside, logged, an empty working store.
struct BadStore {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Puts the bad file at the given path. The folder exists and no store is open when it is
    // called.
    void (*make)(const fs::path& storeFile);
};

// GoogleTest finds this by the argument's type and prints the name; otherwise it would show the
// struct's raw bytes.
void PrintTo(const BadStore& store, std::ostream* out) { *out << store.name; }

class SettingsBadFileTest : public SettingsTest, public ::testing::WithParamInterface<BadStore> {};

TEST_P(SettingsBadFileTest, IsKeptAsideAndAnEmptyStoreWorks) {
    // The makers write straight to the file and do not create its folder.
    fs::create_directories(dataDir);
    GetParam().make(storeFile);
    const std::string badBytes = readBytes(storeFile);
    // The truncated case is made through settings::open, which can leave a backup. With one
    // present the values would be restored and the store would not start empty. Removing a file
    // that is not there is no error.
    fs::remove(storeFile.string() + ".bak");

    log::Capture capture;
    // Recovery counts as success: open returns true although the old file could not be used, and
    // the loss shows only in the log and the file kept aside.
    EXPECT_TRUE(settings::open(dataDir));
    EXPECT_TRUE(loggedErrorNaming(capture, storeFile.string()));
    const std::vector<fs::path> aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    // The bad file must be kept byte for byte, not repaired or rewritten on the way.
    EXPECT_EQ(readBytes(aside[0]), badBytes);

    EXPECT_TRUE(settings::all().empty());
    settings::setInt("record", 5);
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 5);
}

void makeGarbage(const fs::path& file) {
    std::string bytes;
    // The same bytes on every run, starting 0, 138, 25, so the file does not begin with SQLite's
    // header text. The largest product, 4999 * 7919, fits in an int.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    writeBytes(file, bytes);
}

void makeTruncated(const fs::path& file) {
    settings::open(file.parent_path());
    // About 40,000 bytes of text fill many pages, so cutting the file in half removes pages but
    // leaves the header whole: it still looks like a database from its first bytes.
    for (int i = 0; i < 20; ++i) settings::setText("key" + std::to_string(i), std::string(2000, 'x'));
    settings::close();
    fs::resize_file(file, fs::file_size(file) / 2);
}

// A sound SQLite database that has no settings table.
void makeForeignDatabase(const fs::path& file) { runSql(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); }

// Here the table's name is right but its columns are not, so looking for the name alone would
// accept it.
void makeOtherShape(const fs::path& file) { runSql(file, "CREATE TABLE settings (name TEXT, number INTEGER)"); }

INSTANTIATE_TEST_SUITE_P(Settings, SettingsBadFileTest,
                         ::testing::Values(BadStore{"Garbage", makeGarbage}, BadStore{"Truncated", makeTruncated},
                                           BadStore{"ForeignDatabase", makeForeignDatabase},
                                           BadStore{"OtherShape", makeOtherShape}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsTest, AGarbageFileGivesBackTheLastGoodBackup) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));  // this start backs up the values above
    // Written after the backup was made, so the recovery below gives back 12 and not 99.
    settings::setInt("record", 99);
    settings::close();
    makeGarbage(storeFile);

    log::Capture capture;
    EXPECT_TRUE(settings::open(dataDir));
    EXPECT_TRUE(loggedErrorNaming(capture, storeFile.string()));
    EXPECT_EQ(keptAside().size(), 1u);
    EXPECT_EQ(settings::getInt("record"), 12);
    EXPECT_EQ(settings::getText("LastScene"), "inicio");
}

// A window's launch leaves the backup's refresh until its first frames are shown: until then the backup
// is the one the last launch left, still good for a recovery, and the refresh (or the close of a launch
// that quits before it) brings it up to the store.
TEST_F(SettingsTest, ABackupLeftForLaterIsTheLastLaunchsUntilItIsRefreshed) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::close();
    const fs::path backupFile = storeFile.string() + ".bak";
    // Both rounds use the same store. The first leaves 30 in it, recovered from the backup, and
    // the second starts from there and writes 40.
    for (const bool quitsEarly : {false, true}) {
        SCOPED_TRACE(quitsEarly ? "quits before the refresh" : "refreshed after its first frames");
        // An ordinary open and close makes the backup match the store, which fixes the bytes to
        // compare with.
        ASSERT_TRUE(settings::open(dataDir));  // a launch before, which backs up what the store holds
        settings::close();
        const std::string lastLaunchs = readBytes(backupFile);
        ASSERT_FALSE(lastLaunchs.empty());

        ASSERT_TRUE(settings::open(dataDir, settings::BackupRefresh::Later));
        // Differs from what the store held, so a backup brought up to date must differ from the
        // one before.
        settings::setInt("record", quitsEarly ? 40 : 30);
        // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole
        // database files.
        EXPECT_TRUE(readBytes(backupFile) == lastLaunchs) << "nothing is written to the backup at the open";
        if (!quitsEarly) {
            settings::refreshPendingBackup();
            EXPECT_FALSE(readBytes(backupFile) == lastLaunchs) << "the refresh brings the backup up to the store";
        }
        settings::close();
        // The refreshed backup is what a spoiled store falls back on.
        makeGarbage(storeFile);
        ASSERT_TRUE(settings::open(dataDir));
        // In the round that quits early nobody asked for the refresh, so finding 40 shows that
        // close made it.
        EXPECT_EQ(settings::getInt("record"), quitsEarly ? 40 : 30);
        settings::close();
        // Removes this round's bad store so that the next round starts without it.
        for (const fs::path& aside : keptAside()) fs::remove(aside);
    }
}

// A store that is not a working database of ours, whatever its size, gives back the backup, and
// the backup itself is left as it was.
struct StoreOverAGoodBackup {
    const char* name;
    void (*make)(const fs::path& storeFile);
};

void PrintTo(const StoreOverAGoodBackup& store, std::ostream* out) { *out << store.name; }

class SettingsNotOursTest : public SettingsTest, public ::testing::WithParamInterface<StoreOverAGoodBackup> {};

TEST_P(SettingsNotOursTest, IsKeptAsideAndTheBackupRestoredAndKept) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::setInt("metrosTotales", 340);
    settings::close();
    // The second start is what puts both values in the backup; the first one had nothing to back
    // up yet.
    ASSERT_TRUE(settings::open(dataDir));  // backs up the values above
    settings::close();
    // The makers need a free path: a folder could not be created over the file, and CREATE TABLE
    // would meet the table already there.
    fs::remove(storeFile);
    GetParam().make(storeFile);
    // The folder case has no bytes to compare; for it, only the kind of what was kept aside is
    // checked.
    const bool regular = fs::is_regular_file(storeFile);
    const std::string badBytes = regular ? readBytes(storeFile) : "";

    log::Capture capture;
    EXPECT_TRUE(settings::open(dataDir));
    EXPECT_TRUE(loggedErrorNaming(capture, storeFile.string()));
    const std::vector<fs::path> aside = keptAside();
    // Fatal, since aside[0] is used next.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::is_regular_file(aside[0]), regular);
    if (regular) { EXPECT_EQ(readBytes(aside[0]), badBytes); }
    EXPECT_EQ(settings::getInt("record"), 12);
    EXPECT_EQ(settings::getInt("metrosTotales"), 340);
    // The restored store takes writes that last.
    settings::setInt("record", 13);
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 13);
    EXPECT_EQ(settings::getInt("metrosTotales"), 340);
    // Still one: the restored store was accepted at the second start and not set aside in its
    // turn.
    EXPECT_EQ(keptAside().size(), 1u);
}

// Several of these open without complaint. SQLite takes an empty file for a new, empty database,
// so a successful open does not show that the store is ours; it must also have the table and
// accept writes.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsNotOursTest,
    ::testing::Values(
        StoreOverAGoodBackup{"EmptyFile", [](const fs::path& f) { writeBytes(f, ""); }},
        StoreOverAGoodBackup{"Folder", [](const fs::path& f) { fs::create_directory(f); }},
        StoreOverAGoodBackup{"OneByte", [](const fs::path& f) { writeBytes(f, "S"); }},
        StoreOverAGoodBackup{"HeaderOnly",
                             [](const fs::path& f) { writeBytes(f, std::string("SQLite format 3") + '\0'); }},
        StoreOverAGoodBackup{"ZeroFilled", [](const fs::path& f) { writeBytes(f, std::string(8192, '\0')); }},
        StoreOverAGoodBackup{"DatabaseWithoutTables",
                             [](const fs::path& f) { runSql(f, "PRAGMA user_version = 3; VACUUM"); }},
        StoreOverAGoodBackup{"SettingsView",
                             [](const fs::path& f) {
                                 // The view has the right name and columns and can be read, but
                                 // SQLite refuses writes to a view.
                                 runSql(f,
                                        "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, value);"
                                        "CREATE VIEW settings AS SELECT key, value FROM t");
                             }},
        StoreOverAGoodBackup{"CheckThatRefusesValues",
                             [](const fs::path& f) {
                                 // The columns are right, but the check turns down every value
                                 // except NULL, so the fault appears only when something is
                                 // written.
                                 runSql(f,
                                        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                                        "value CHECK (value IS NULL))");
                             }},
        // SQLite opens a file whose header asks for a newer writer read-only: its changes would never last.
        StoreOverAGoodBackup{"HeaderOfANewerFormat",
                             [](const fs::path& f) {
                                 runSql(f, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value)");
                                 std::string bytes = readBytes(f);
                                 // The read version in the next byte is left as it was, so the
                                 // file can still be read and only writing is barred.
                                 bytes[18] = '\x09';  // the file format's write version
                                 writeBytes(f, bytes);
                             }},
        StoreOverAGoodBackup{"CheckThatRefusesTexts",
                             [](const fs::path& f) {
                                 // Integers are accepted here, so trying a number alone would not
                                 // reveal that texts are refused.
                                 runSql(f,
                                        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                                        "value CHECK (typeof(value) = 'integer'))");
                             }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsTest, AStoreThatLostKeysTakesThemBackFromTheBackupUnlessTheGameErasedThem) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));  // backs up the values above
    settings::close();
    // The store is replaced by a well-formed one that has lost the record.
    fs::remove(storeFile);
    // Nothing is wrong with this file by itself; only a comparison with the backup shows that
    // "record" is missing.
    runSql(storeFile,
           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value);"
           "INSERT INTO settings VALUES ('LastScene', 'gameplay')");

    log::Capture capture;
    EXPECT_TRUE(settings::open(dataDir));
    EXPECT_TRUE(loggedErrorNaming(capture, "backup"));
    // The merge goes key by key: "record" is missing and comes back as 12, while "LastScene" is
    // present and keeps its own value although the backup holds "inicio".
    EXPECT_EQ(settings::getInt("record"), 12);
    EXPECT_EQ(settings::getText("LastScene"), "gameplay");  // the store's own newer value stays

    // Keys the game erases stay erased, across the next starts and their backups.
    settings::eraseAll();
    settings::setInt("HomeState", 1);
    settings::close();
    // Two starts, because the first may change the backup and the second then compares the store
    // with that newer one.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(settings::open(dataDir));
        EXPECT_EQ(settings::getInt("record"), 0);
        EXPECT_EQ(settings::getInt("HomeState"), 1);
        settings::close();
    }
}

// A store whose header disagrees with its backup's (here an unknown text encoding, which SQLite reads
// as its default) once left the store unable to prepare a statement after the backup was compared
// with it, and every write of the launch was lost. Writes must last, with no error line.
TEST_F(SettingsTest, AStoreWhoseHeaderDiffersFromItsBackupsKeepsItsWrites) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));  // leaves a good backup beside the store
    settings::close();
    std::string bytes = readBytes(storeFile);
    // Makes sure the four bytes at offset 56, replaced below, lie inside the file.
    ASSERT_GT(bytes.size(), 60u);
    // The length is given because the bytes include NULs, at which a plain literal would end. The
    // field is big-endian and SQLite defines only 1, 2 and 3 for it.
    bytes.replace(56, 4, std::string("\x00\x00\x56\x00", 4));  // the header's text encoding
    writeBytes(storeFile, bytes);

    // Captures from before the first open to the end, so an error line from either start or from
    // the write fails the test.
    log::Capture capture;
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 7);
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 7);
    for (const log::Line& line : capture.lines()) EXPECT_NE(line.level, log::Level::Error) << line.text;
}

// What a crash leaves of a copy in the making (the backup's, a new store's) is gone after the next
// start, journals included, and the values are as they were.
TEST_F(SettingsTest, CopiesCutShortByACrashAreClearedWithTheirJournals) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::close();
    const std::vector<std::string> left = {"settings.db.bak.partial", "settings.db.bak.partial-journal",
                                           "settings.db.new", "settings.db.new-journal"};
    // The content is neither a database nor a journal, so these files must be cleared without
    // being read as a copy worth keeping.
    for (const std::string& name : left) writeBytes(dataDir / name, std::string(600, 'j'));
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getInt("record"), 12);
    settings::close();
    for (const std::string& name : left) EXPECT_FALSE(fs::exists(dataDir / name)) << name;
}

TEST_F(SettingsTest, ABadBackupIsKeptAsideTooAndTheStoreStartsEmpty) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::close();
    makeGarbage(storeFile);
    makeGarbage(storeFile.string() + ".bak");

    log::Capture capture;
    EXPECT_TRUE(settings::open(dataDir));
    // Store and backup are set aside under different names, one of each, so neither replaces the
    // other.
    EXPECT_EQ(keptAside().size(), 1u);
    EXPECT_EQ(keptAside("settings.db.bak.corrupt-").size(), 1u);
    // With both copies bad there is nothing to restore: the key reads as its default, and the
    // write below shows that the store still works.
    EXPECT_EQ(settings::getInt("record"), 0);
    settings::setInt("record", 4);
    EXPECT_EQ(settings::getInt("record"), 4);
}

TEST_F(SettingsTest, ADataDirectoryInTheWayKeepsValuesInMemory) {
    // A plain file stands where the data folder should be, so the folder cannot be created there.
    writeBytes(root / "blocked", "a file, not a folder");
    log::Capture capture;
    // A false return means that nothing will last, not that the store is unusable: it is open
    // below and holds values in memory.
    EXPECT_FALSE(settings::open(root / "blocked"));
    EXPECT_TRUE(loggedErrorNaming(capture, (root / "blocked").string()));
    EXPECT_TRUE(settings::isOpen());
    settings::setInt("record", 8);
    settings::setText("LastScene", "gameplay");
    EXPECT_EQ(settings::getInt("record"), 8);
    EXPECT_EQ(settings::getText("LastScene"), "gameplay");
    // The file in the way is left alone, neither moved aside nor overwritten.
    EXPECT_EQ(readBytes(root / "blocked"), "a file, not a folder");
}

// The browser build copies its files to lasting storage only when told: each committed write must
// tell it, and by then the write must be in the file.
TEST_F(SettingsTest, EachCommittedWriteIsHandedOnToBePersistedAfterItIsInTheFile) {
    std::vector<std::string> seenInFile;
    // The callback holds references to this test's locals, so it must be taken out again before
    // they go.
    device::setDataPersister([&] {
        sqlite3* db = nullptr;
        // Each stage that fails leaves its own word: "unreadable" when the file cannot be opened,
        // "none" when the table cannot be queried. An empty string therefore means a table without
        // rows.
        std::string seen = "unreadable";
        // A second connection sees only what has been committed, so a call made inside the
        // transaction would record the older rows.
        if (sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            seen = "none";
            if (sqlite3_prepare_v2(db, "SELECT key || '=' || value FROM settings ORDER BY key", -1, &st, nullptr) ==
                SQLITE_OK) {
                std::string rows;
                while (sqlite3_step(st) == SQLITE_ROW)
                    rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ";";
                seen = rows;
            }
            // The statement goes before its connection, which sqlite3_close would refuse to close
            // while one is pending. Finalizing a null statement does nothing.
            sqlite3_finalize(st);
        }
        // Needed after a failed open too, since SQLite usually hands back a connection even then.
        sqlite3_close(db);
        seenInFile.push_back(seen);
    });
    settings::setInt("record", 1);  // before the store is open: lost, so nothing to persist
    EXPECT_TRUE(seenInFile.empty());

    ASSERT_TRUE(settings::open(dataDir));
    ASSERT_EQ(seenInFile.size(), 1u) << "a new store is persisted at once";
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    settings::eraseAll();
    device::setDataPersister(nullptr);
    settings::setInt("record", 13);
    // One entry for the new store and one for each of the three writes; the 13 comes after the
    // callback was removed and leaves none. "LastScene" sorts before "record" because capitals
    // come first in byte order.
    EXPECT_EQ(seenInFile, (std::vector<std::string>{"", "record=12;", "LastScene=inicio;record=12;", ""}));
}

TEST_F(SettingsTest, AWriteOfWhatIsStoredAlreadyLeavesTheFileAsItWasButAnyChangeIsWritten) {
    ASSERT_TRUE(settings::open(dataDir));
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    int persisted = 0;
    // Installed after the first writes, so the count starts from nought for the repeated ones.
    device::setDataPersister([&] { ++persisted; });
    // SQLite counts every transaction that changes the file in its header.
    auto changeCounter = [&] { return readBytes(storeFile).substr(24, 4); };
    std::string counter = changeCounter();

    trace::captureToMemory();
    settings::setInt("record", 12);
    settings::setText("LastScene", "inicio");
    EXPECT_EQ(changeCounter(), counter) << "the same values make no transaction";
    EXPECT_EQ(persisted, 0) << "and nothing to persist";
    std::istringstream lines(trace::takeCaptured());
    int traced = 0;
    // Adds one for each line that holds a setting event.
    for (std::string line; std::getline(lines, line);) traced += line.find(R"("ev":"setting")") != std::string::npos;
    EXPECT_EQ(traced, 2) << "each write is still traced";

    struct Change {
        const char* what;
        void (*write)();
    };
    // A shortcut that compares only what the getters return would miss some of these: 13 and "13"
    // differ only in kind, and the empty text and nought are what an absent key reads as, so the
    // key's existence has to be checked as well.
    const Change changes[] = {
        {"another value", [] { settings::setInt("record", 13); }},
        {"the same digits as a text", [] { settings::setText("record", "13"); }},
        {"a number over a text", [] { settings::setInt("LastScene", 0); }},
        {"the empty text under a new key", [] { settings::setText("nuevo", ""); }},
        {"nought under a new key", [] { settings::setInt("cero", 0); }},
    };
    for (const Change& change : changes) {
        const int persistedBefore = persisted;
        change.write();
        EXPECT_NE(changeCounter(), counter) << change.what << " is written";
        // Exactly one call for each change: none missed and none doubled.
        EXPECT_EQ(persisted, persistedBefore + 1) << change.what << " is persisted";
        // Moves the reference on, so the next change is compared with the file as this one left
        // it.
        counter = changeCounter();
    }
    device::setDataPersister(nullptr);
    settings::close();
    ASSERT_TRUE(settings::open(dataDir));
    EXPECT_EQ(settings::getText("record"), "13");
    EXPECT_EQ(settings::getInt("record"), 0) << "the text replaced the number";
    EXPECT_TRUE(settings::hasKey("LastScene"));
    EXPECT_EQ(settings::getText("LastScene"), "") << "the number replaced the text";
    // Only hasKey can show that these two were stored, since their values equal the defaults.
    EXPECT_TRUE(settings::hasKey("nuevo"));
    EXPECT_TRUE(settings::hasKey("cero"));
}

TEST_F(SettingsTest, UseBeforeOpenReadsDefaultsAndLogsLostWrites) {
    log::Capture capture;
    EXPECT_EQ(settings::getInt("record"), 0);
    EXPECT_EQ(settings::getText("LastScene"), "");
    settings::setInt("record", 3);
    // Exactly one line, for the write: the two reads before it give defaults without logging.
    // Unlike after a failed open, the value is not kept in memory either.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(settings::all().empty());
}

}  // namespace
