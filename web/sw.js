// The page's service worker: the page, the engine and the game from its cache once they
// were fetched, so the game starts and plays offline after one visit. It takes no page
// over (no clients.claim): the first visit fetches straight from the network, and the
// worker keeps what the browser's HTTP cache already holds. Every export names
// its cache after its content: a new export's worker takes over and drops the old cache.
'use strict';
var CACHE = 'tovalen-{{VERSION}}';
var SHELL = {{SHELL}};

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(SHELL); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('tovalen-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }));
});

// The page sends every file's address once it has streamed them all: the worker keeps
// those it has not kept yet (the browser's HTTP cache has them) and answers when done
self.addEventListener('message', function (event) {
  var urls = event.data && event.data.cache;
  if (!urls) return;
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(urls.map(function (u) {
      return cache.match(u).then(function (hit) { return hit || cache.add(u); });
    }));
  }).then(function () {
    if (event.ports[0]) event.ports[0].postMessage({ cached: urls.length });
  }, function (e) {
    if (event.ports[0]) event.ports[0].postMessage({ error: String(e) });
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Content-hashed files never change: the cache first. The page and the manifest: the
  // network first (a new export shows at once), the cache when offline.
  var hashed = /\/(e|g|icons)\/[^/]+$/.test(new URL(request.url).pathname);
  event.respondWith(caches.open(CACHE).then(function (cache) {
    function fromNetwork() {
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    }
    if (hashed) {
      return cache.match(request).then(function (hit) { return hit || fromNetwork(); });
    }
    return fromNetwork().catch(function () {
      return cache.match(request, { ignoreSearch: true }).then(function (hit) {
        return hit || Response.error();
      });
    });
  }));
});
