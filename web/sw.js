// The service worker: every file of one build, cached at install and served from the cache first, so the
// game starts without a network; the page itself is asked of the network first, so a rebuild shows at once.
"use strict";

// Filled in when the site is put together: each build has its own cache, and the worker's own text
// changes with it, so the browser installs the new worker and the old cache goes.
const BUILD = "__ZINTARO_BUILD__";
const FILES = __ZINTARO_FILES__;
const CACHE = "zintaro-" + BUILD;
const PAGE = "./";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("zintaro-") && name !== CACHE)
                                         .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

function fromCache(request, options) {
  return caches.open(CACHE).then((cache) => cache.match(request, options));
}

// A network that does not answer in time counts as none.
function fromNetwork(request, milliseconds) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("timeout")), milliseconds);
    fetch(request).then((response) => { clearTimeout(timer); resolve(response); },
                        (problem) => { clearTimeout(timer); reject(problem); });
  });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The online service's calls (when it serves the page) are the game's own business: never cached.
  if (url.pathname.startsWith("/v1/")) return;
  if (request.mode === "navigate") {
    // Whatever the query string (?seed=...), offline the cached page starts.
    event.respondWith(fromNetwork(request, 4000)
      .then((response) => response.ok ? response : Promise.reject(new Error(String(response.status))))
      .catch(() => fromCache(PAGE, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
    return;
  }
  event.respondWith(fromCache(request).then((hit) => hit || fetch(request)));
});
