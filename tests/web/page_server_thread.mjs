// SPDX-License-Identifier: MIT
// A static server of one folder's files, read once into memory, for a thread of its own
// (page_server.mjs, serveApart): what the browser driver does in the main thread cannot
// hold up its answers.
import { createServer } from "node:http";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { parentPort, workerData } from "node:worker_threads";

const { dir, types } = workerData;
const files = new Map();
for (const entry of readdirSync(dir, { withFileTypes: true })) {
  if (entry.isFile()) files.set(entry.name, readFileSync(path.join(dir, entry.name)));
}
const server = createServer((request, response) => {
  const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
  const body = files.get(name);
  if (body === undefined) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(name)] ?? "application/octet-stream" });
  response.end(body);
});
server.listen(0, "127.0.0.1", () => parentPort.postMessage(server.address().port));
parentPort.on("message", () => server.close(() => process.exit(0)));
