// The browser build's data directory: a folder kept in IndexedDB through emscripten's IDBFS.
#pragma once

#include <filesystem>

namespace engine::web {

enum class StorageState { Loading, Ready, Failed };

// Mounts IndexedDB at the folder, starts copying its files in, and asks the browser to keep the
// storage (not to evict it under pressure). The store must not be opened before the state is Ready.
void startLoadingStorage(const std::filesystem::path& folder);
StorageState storageState();
// Makes device::persistData copy the folder back to IndexedDB: one copy at a time, and a write during a
// copy is followed by one more, so the last write always lands. The page also copies when it is hidden.
// Only one tab of the site copies (the first, which holds a Web Lock); another says on the page that
// it keeps nothing, so it never undoes the first tab's records. A full quota is one line, and what was
// copied before stays.
void persistAfterWrites();

}  // namespace engine::web
