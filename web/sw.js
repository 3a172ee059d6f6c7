// Keeps the page's files for play without a network. scripts/build-web.sh writes the
// build's version and its files with their SHA-256 below: each build keeps its files in
// a cache of its own name, fetched whole (and checked) before it takes over, and the
// caches of other builds are deleted when it does, so a page never mixes the files of
// two builds. A kept file that no longer matches its hash (a damaged cache) is dropped
// and fetched from the network instead, and kept again once it matches: the cache heals.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "porukaton-" + BUILD;

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The build's name of a request ("index.html" for the folder's address), or "" for a
// file that is not the build's.
function buildName(request) {
  const path = new URL(request.url).pathname;
  const scope = new URL(self.registration.scope).pathname;
  if (!path.startsWith(scope)) {
    return "";
  }
  const name = path.substring(scope.length) || "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : "";
}

// The file from the network, kept when it is the build's.
async function fetchAndKeep(cache, name, request) {
  const response = await fetch(name ? new Request(name, { cache: "no-cache" }) : request);
  if (response.ok && response.status === 200 && (!name || await sha256(response) === FILES[name])) {
    await cache.put(name || request, response.clone());
  }
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(FILES).map(async (name) => {
    const response = await fetch(new Request(name, { cache: "no-cache" }));
    if (!response.ok || await sha256(response) !== FILES[name]) {
      throw new Error(name + " does not match its build");
    }
    await cache.put(name, response);
  }))));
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

// The build's own files come from its cache when they match their hashes; anything else
// of the same host (a replay named in the address) from the network, kept for the next
// time without one.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  const name = buildName(request);
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(name || request, { ignoreSearch: request.mode === "navigate" });
    if (kept && (!name || await sha256(kept) === FILES[name])) {
      return kept;
    }
    if (kept) {
      await cache.delete(name);  // damaged: fetched again, kept again once it matches
    }
    try {
      return await fetchAndKeep(cache, name, request);
    } catch (error) {
      return kept || Response.error();
    }
  }));
});
