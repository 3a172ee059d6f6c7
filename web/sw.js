// Keeps the page's files for play without a network. scripts/build-web.sh writes the
// build's version and its list of files below: each build keeps its files in a cache
// of its own name, fetched whole before it takes over, and the caches of other builds
// are deleted when it does, so a page never mixes the files of two builds.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "porukaton-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: "no-cache" })))));
});

// The page says when a waiting build may take over (web/install.js): when no game is
// being played in it, it then loads again from the new build.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") {
    self.skipWaiting();
  }
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("porukaton-") && name !== CACHE)
      .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The build's own files come from its cache; anything else of the same host (a replay
// named in the address) from the network, kept for the next time without one.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // The page itself, asked for by its folder's address or with a replay's name after it.
  const page = request.mode === "navigate";
  const url = new URL(request.url);
  const wanted = page && url.pathname.endsWith("/") ? "index.html" : request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(wanted, { ignoreSearch: page }).then((kept) => kept ||
      fetch(request).then((response) => {
        if (response.ok && response.status === 200) {
          cache.put(request, response.clone());
        }
        return response;
      }))));
});
