// SPDX-License-Identifier: MIT
// Keeps the page's files so that, once opened, the page works with no network. Every
// request goes to the network first, and what comes back is kept; with no network the
// kept copy answers.
"use strict";
const CACHE = "vertamo-page";
const BUILT = ["./", "index.html", "vertamo.js", "vertamo.wasm", "manifest.webmanifest", "icon-192.png",
               "icon-512.png"];

// The page's own files as its HTML names them (scripts, style sheets), beside the built ones.
async function pageFiles() {
  const html = await (await fetch("index.html", { cache: "no-cache" })).text();
  const named = [...html.matchAll(/(?:src|href)="([\w.-]+)"/g)].map(match => match[1]);
  return [...new Set([...BUILT, ...named])];
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(await pageFiles());
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(request);
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then(cache => cache.put(request, copy)));
      }
      return response;
    } catch (offline) {
      const kept = await caches.match(request, { ignoreSearch: true }) ??
                   (request.mode === "navigate" ? await caches.match("index.html") : undefined);
      if (kept) return kept;
      throw offline;
    }
  })());
});
