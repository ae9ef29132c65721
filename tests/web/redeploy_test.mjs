// SPDX-License-Identifier: MIT
// A page deployed again: served as ordinary static hosts serve files (Last-Modified,
// no Cache-Control), a second build replaces the first, and from the next load on
// every tab runs the second program, also after the network has gone and come back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFile, mkdtemp, readFile, readdir, rm, utimes, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launchChromium } from "./page_server.mjs";
import { waitFor, mainScreen } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// A deployment of the built page whose program says `marker` once it has loaded, with
// every file dated `days` back (a browser's heuristics then take a copy for fresh for
// hours).
async function deployment(marker, days) {
  const dir = await mkdtemp(path.join(os.tmpdir(), "vertamo-deployment-"));
  for (const name of ["vertamo.wasm", "manifest.webmanifest", "icon-192.png", "icon-512.png"]) {
    await copyFile(path.join(pageDir, name), path.join(dir, name));
  }
  const program = await readFile(path.join(pageDir, "vertamo.js"), "utf8");
  await writeFile(path.join(dir, "vertamo.js"), `${program}\nwindow.vertamoDeployment = ${JSON.stringify(marker)};\n`);
  execFileSync(process.execPath, [path.join(root, "tools/inline_page.mjs"), path.join(root, "web"),
                                  path.join(dir, "index.html")]);
  const date = new Date(Date.now() - days * 24 * 3600 * 1000);
  for (const name of await readdir(dir)) await utimes(path.join(dir, name), date, date);
  const version = (await readFile(path.join(dir, "sw.js"), "utf8")).match(/^const VERSION = "(\w+)";$/m)[1];
  return { dir, version };
}

const deployed = page => page.evaluate(() => window.vertamoDeployment);

async function loaded(page) {
  await waitFor(page, "main screen", mainScreen);
  return deployed(page);
}

test("a second deployment replaces the first in every tab, online and offline", async () => {
  const first = await deployment("first", 2), second = await deployment("second", 1);
  let serving = first.dir;
  const server = await serve(() => serving, { lastModified: true });
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    const url = `http://127.0.0.1:${server.address().port}/`;
    await page.goto(url);
    assert.equal(await loaded(page), "first");
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    await page.reload();
    assert.equal(await loaded(page), "first", "the first deployment, from the keeper");

    serving = second.dir;
    await page.reload();
    assert.equal(await loaded(page), "second", "the next load after the deployment");
    // The second build's keeper takes over and drops the first build's files.
    const caches = [`vertamo-page-${second.version}`];
    await page.waitForFunction(async expected => (await caches.keys()).join() === expected.join(), caches,
                               { timeout: 10000 });
    const tab = await context.newPage();
    await tab.goto(url);
    assert.equal(await loaded(tab), "second", "a new tab");

    await context.setOffline(true);
    await page.reload();
    assert.equal(await loaded(page), "second", "offline");
    await context.setOffline(false);
    await page.reload();
    assert.equal(await loaded(page), "second", "online again");
  } finally {
    await browser.close();
    server.close();
    for (const { dir } of [first, second]) await rm(dir, { recursive: true, force: true });
  }
});
