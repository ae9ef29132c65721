// SPDX-License-Identifier: MIT
// Keeps the page's files so that, once opened, the page works with no network. Every
// request goes to the network first, revalidating whatever the browser holds, and what
// comes back is kept; with no network the kept copy answers. Each build keeps its files
// in a cache of its own, and a new build's worker drops the caches of the others.
"use strict";
// Written by the build (tools/inline_page.mjs): a hash of the page's files, and their names.
const VERSION = "unbuilt";
const FILES = ["./", "index.html"];
const PREFIX = "vertamo-page";
const CACHE = `${PREFIX}-${VERSION}`;

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map(name => new Request(name, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(request, { cache: "no-cache" });
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then(cache => cache.put(request, copy)));
      }
      return response;
    } catch (offline) {
      const cache = await caches.open(CACHE);
      const kept = await cache.match(request, { ignoreSearch: true }) ??
                   (request.mode === "navigate" ? await cache.match("index.html") : undefined);
      if (kept) return kept;
      throw offline;
    }
  })());
});
