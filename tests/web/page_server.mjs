// SPDX-License-Identifier: MIT
// What the browser scripts share: a local server for the built page, and Debian's
// chromium started the way this project runs it.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { chromium } from "playwright-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
Object.assign(types, { ".css": "text/css", ".png": "image/png", ".webmanifest": "application/manifest+json" });

// Serves the files of `pageDir` (no subfolders) on 127.0.0.1 at a free port. `pageDir`
// may be a function, asked at each request: null then drops the connection, as a server
// that is gone. `log`, when given, gets [name, status] for every request.
export function serve(pageDir, { log } = {}) {
  const server = createServer(async (request, response) => {
    const dir = typeof pageDir === "function" ? pageDir() : pageDir;
    if (dir === null) {
      request.socket.destroy();
      return;
    }
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    try {
      const body = await readFile(path.join(dir, name));
      response.writeHead(200, { "Content-Type": types[path.extname(name)] ?? "application/octet-stream" });
      response.end(body);
      log?.push([name, 200]);
    } catch {
      response.writeHead(404).end();
      log?.push([name, 404]);
    }
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export function launchChromium() {
  return chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}
