// IndexedDB behind the data directory: loading it before the store opens, copying it back after writes.
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include "platform/device/device.h"

// Module.zintaroStorage: 0 loading, 1 ready, -1 failed.
// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(void, zintaroMountStorage, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.zintaroStorage = 0;
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        Module.zintaroStorageError = String(e);
        Module.zintaroStorage = -1;
        return;
    }
    FS.syncfs(true, function(e) {
        if (e) Module.zintaroStorageError = String(e);
        Module.zintaroStorage = e ? -1 : 1;
    });
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(granted) {
            out("info: storage: the browser " + (granted ? "keeps" : "may evict") + " the stored data");
        }, function() {});
    }
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(int, zintaroStorageState, (), { return Module.zintaroStorage | 0; });

EM_JS(void, zintaroLogStorageError, (), {
    err("error: storage: IndexedDB cannot be read (" + (Module.zintaroStorageError || "unknown") +
        "); this launch starts with empty data");
});
// clang-format on

// The browser's JavaScript, as it is written.
// clang-format off
EM_JS(void, zintaroPersist, (), {
    var sync = Module.zintaroSync;
    if (!sync) {
        sync = Module.zintaroSync = {busy : false, again : false};
        sync.run = function() {
            sync.busy = true;
            FS.syncfs(false, function(e) {
                if (e) err("error: storage: writing to IndexedDB failed (" + e + ")");
                if (sync.again) {
                    sync.again = false;
                    sync.run();
                } else {
                    sync.busy = false;
                }
            });
        };
        // A closed tab or a killed browser gives no warning; a page being hidden is the last sure moment.
        document.addEventListener("visibilitychange", function() {
            if (document.visibilityState === "hidden") Module.zintaroPersistNow();
        });
        Module.zintaroPersistNow = function() {
            if (sync.busy)
                sync.again = true;
            else
                sync.run();
        };
    }
    Module.zintaroPersistNow();
});
// clang-format on

namespace engine::web {

void startLoadingStorage(const std::filesystem::path& folder) { zintaroMountStorage(folder.c_str()); }

StorageState storageState() {
    static bool reported = false;
    const int state = zintaroStorageState();
    if (state == 0) return StorageState::Loading;
    if (state < 0) {
        if (!reported) zintaroLogStorageError();
        reported = true;
        return StorageState::Failed;
    }
    return StorageState::Ready;
}

void persistAfterWrites() {
    device::setDataPersister([] { zintaroPersist(); });
}

}  // namespace engine::web
