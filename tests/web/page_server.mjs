// SPDX-License-Identifier: MIT
// What the browser scripts share: a local server for the built page, and Debian's
// chromium started the way this project runs it.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { Worker } from "node:worker_threads";
import { before, after } from "node:test";
import { chromium } from "playwright-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
Object.assign(types, { ".css": "text/css", ".png": "image/png", ".webmanifest": "application/manifest+json" });

// Serves the files of `pageDir` (no subfolders; a function gives the folder anew for
// each request, and null drops the connection, as a server that is gone) on 127.0.0.1
// at a free port. With `lastModified`, as ordinary static hosts do: each file's
// Last-Modified from its time, a 304 to a request that has it already, and no
// Cache-Control, so that browsers may cache by their own heuristics. `log`, when given,
// gets [name, status] for every request.
export function serve(pageDir, { lastModified = false, log } = {}) {
  const folder = typeof pageDir === "function" ? pageDir : () => pageDir;
  const server = createServer(async (request, response) => {
    const dir = folder();
    if (dir === null) {
      request.socket.destroy();
      return;
    }
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    try {
      const file = path.join(dir, name);
      const body = await readFile(file);
      const headers = { "Content-Type": types[path.extname(name)] ?? "application/octet-stream" };
      if (lastModified) {
        const modified = new Date(Math.floor((await stat(file)).mtimeMs / 1000) * 1000);
        headers["Last-Modified"] = modified.toUTCString();
        const since = Date.parse(request.headers["if-modified-since"] ?? "");
        if (since >= modified.getTime()) {
          response.writeHead(304, headers).end();
          log?.push([name, 304]);
          return;
        }
      }
      response.writeHead(200, headers);
      response.end(body);
      log?.push([name, 200]);
    } catch {
      response.writeHead(404).end();
      log?.push([name, 404]);
    }
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The same files, without the options, served from memory by a thread of its own, for
// timings: the answers come as fast as a static host's, whatever the driver is doing.
// Resolves to { port, close }.
export function serveApart(pageDir) {
  const worker = new Worker(new URL("./page_server_thread.mjs", import.meta.url), { workerData: { dir: pageDir, types } });
  return new Promise((resolve, reject) => {
    worker.once("error", reject);
    worker.once("message", port => resolve({ port, close: () => worker.postMessage("close") }));
  });
}

export function launchChromium() {
  return chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

// The page of `pageDir` served and chromium started before the tests of the calling
// file, both ended after them: `shared.browser`, and `shared.origin` with its slash.
export function servedToChromium(pageDir) {
  const shared = {};
  before(async () => {
    shared.server = await serve(pageDir);
    shared.browser = await launchChromium();
    shared.origin = `http://127.0.0.1:${shared.server.address().port}/`;
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}
