// IndexedDB behind the data directory: loading it before the store opens, copying it back after writes,
// one tab at a time.
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include "platform/device/device.h"

// The JavaScript below is kept out of the formatter's hands: it would take === for == and =.
// clang-format off

// Module.zintaroStorage: 0 loading, 1 ready, -1 failed. Module.zintaroWriter: whether this tab is the
// one that writes to IndexedDB. Two tabs that both copied their folder over the stored one would undo
// each other's records: the first tab holds a Web Lock for its whole life and is the only writer; a tab
// that does not get the lock soon (a reload gets it as the old page lets go) is told that it keeps
// nothing.
EM_JS(void, zintaroMountStorage, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.zintaroStorage = 0;
    var loaded = false;
    var decided = false;
    var settle = function() {
        if (loaded && decided && Module.zintaroStorage === 0) Module.zintaroStorage = Module.zintaroStorageError ? -1 : 1;
    };
    var decide = function(writer) {
        if (decided) return false;
        decided = true;
        Module.zintaroWriter = writer;
        settle();
        return true;
    };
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
        loaded = true;
        settle();
    });
    if (navigator.locks && navigator.locks.request) {
        var lost = setTimeout(function() { decide(false); }, 2000);
        navigator.locks.request("zintaro-data", function(lock) {
            clearTimeout(lost);
            // Granted too late: another tab was the writer when this one loaded, so this one stays a reader
            // and lets go at once.
            if (!decide(true)) return undefined;
            return new Promise(function() {});
        }).catch(function() { decide(true); });
    } else {
        decide(true);
    }
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(
            function(granted) {
                out("info: storage: the browser " + (granted ? "keeps" : "may evict") + " the stored data");
            },
            function() {});
    }
});

// The "| 0" turns an undefined state into 0, so asking before the mount reads as still loading.
EM_JS(int, zintaroStorageState, (), { return Module.zintaroStorage | 0; });

EM_JS(void, zintaroLogStorageError, (), {
    err("error: storage: IndexedDB cannot be read (" + (Module.zintaroStorageError || "unknown") +
        "); this launch starts with empty data");
});

// A tab that is not the writer says so once, in the log and on the page.
EM_JS(void, zintaroTellNotWriter, (), {
    if (Module.zintaroToldNotWriter) return;
    Module.zintaroToldNotWriter = true;
    var text = "Already open in another tab, which keeps the stored data: nothing done in this tab is kept.";
    out("info: storage: " + text);
    var note = document.createElement("div");
    note.id = "zintaro-other-tab";
    note.textContent = text;
    note.style.cssText = "position:fixed;left:0;right:0;top:0;padding:6px;background:rgba(0,0,0,0.7);" +
        "color:#fff;font:14px sans-serif;text-align:center;z-index:10;pointer-events:none";
    document.body.appendChild(note);
});

// One copy at a time; a write during a copy is followed by one more, so the last write always lands.
// IndexedDB applies a copy whole or not at all: a full quota loses the copy, never what was stored
// before, and the next copy tries again.
EM_JS(void, zintaroPersist, (), {
    var sync = Module.zintaroSync;
    if (!sync) {
        sync = Module.zintaroSync = {busy : false, again : false, failing : false};
        sync.run = function() {
            sync.busy = true;
            FS.syncfs(false, function(e) {
                if (e && !sync.failing) {
                    var text = String((e && (e.name || e.message)) || e);
                    err(/quota/i.test(text)
                        ? "error: storage: the browser's storage for this site is full; what was kept before stays, " +
                          "and what is new is kept in this tab until there is room (" + text + ")"
                        : "error: storage: writing to IndexedDB failed (" + text + "); it is tried again at the next write");
                } else if (!e && sync.failing) {
                    out("info: storage: IndexedDB takes the writes again");
                }
                sync.failing = !!e;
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

EM_JS(int, zintaroIsWriter, (), { return Module.zintaroWriter ? 1 : 0; });

// clang-format on

namespace engine::web {

void startLoadingStorage(const std::filesystem::path& folder) { zintaroMountStorage(folder.c_str()); }

StorageState storageState() {
    // Remembers across calls that the failure was logged, so polling this repeatedly prints it
    // once.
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
    if (zintaroIsWriter()) {
        device::setDataPersister([] { zintaroPersist(); });
    } else {
        zintaroTellNotWriter();
    }
}

}  // namespace engine::web
