// Stored settings: integer and text values by key in SQLite, in the data directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::settings {

// Opens (or creates) the store "settings.db" in the data directory. A store that cannot be opened or
// is corrupt never stops the game: the bad file is moved aside, the last good backup is used when
// there is one, else the store starts empty. Returns false only when nothing could be opened at all,
// in which case values live in memory for this launch.
//
// Once the store has passed its check, its backup ("settings.db.bak") is refreshed from it: at once, or
// with BackupRefresh::Later at refreshPendingBackup() or close(), whichever comes first. A window's launch
// leaves it until its first frames are shown, since the copy and its sync take several milliseconds.
enum class BackupRefresh { AtOpen, Later };
bool open(const std::filesystem::path& dataDirectory, BackupRefresh refresh = BackupRefresh::AtOpen);
// Refreshes the backup that open left for later; nothing to do when there is none.
void refreshPendingBackup();
void close();
bool isOpen();

// A key never written reads 0 / the empty text. Every write is committed at once.
std::int32_t getInt(std::string_view key);
std::string getText(std::string_view key);
void setInt(std::string_view key, std::int32_t value);
void setText(std::string_view key, std::string_view value);
bool hasKey(std::string_view key);
void eraseAll();

// Scratch mode (a run the game plays for show, a world played beside the program's): every write of the
// current world from now on is kept apart and forgotten at its end, so nothing of it reaches the store;
// its reads see those writes first.
void beginScratch();
void endScratch();
bool inScratch();

struct Entry {
    std::string key;
    bool isText = false;
    std::int32_t intValue = 0;
    std::string textValue;
};

// The writes kept apart, when they are: each world has its own layer.
using ScratchLayer = std::optional<std::map<std::string, Entry, std::less<>>>;

// Every stored entry, ordered by key (for dumps).
std::vector<Entry> all();

}  // namespace engine::settings
