// SPDX-License-Identifier: MIT
// The page as `web.sh --dist` writes it for a web server: the folder holds exactly the
// files the page fetches, the page works served from it, offline after a first visit,
// and a second deployment is what the next visit shows.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";
import { waitFor, mainScreen, firstVisit, newWaveAndPlot } from "./page_helpers.mjs";

const webScript = path.resolve("../../scripts/web.sh");

// A copy of a deployed page as a later version of it: another page, and a service worker
// of another version.
function laterDeployment(from, to) {
  cpSync(from, to, { recursive: true });
  const html = path.join(to, "index.html");
  writeFileSync(html, readFileSync(html, "utf8").replace("<head>", '<head>\n<meta name="deployment" content="2">'));
  const worker = readFileSync(path.join(to, "sw.js"), "utf8");
  const version = /^const VERSION = "([^"]*)";$/m;
  assert.match(worker, version, "the worker names the build's version");
  writeFileSync(path.join(to, "sw.js"), worker.replace(version, 'const VERSION = "$1-2";'));
}

test("the dist folder is the page, served, offline and redeployed", async () => {
  const temp = mkdtempSync(path.join(os.tmpdir(), "vertamo-dist-"));
  const first = path.join(temp, "first"), second = path.join(temp, "second");
  execFileSync(webScript, ["--dist", first], { stdio: ["ignore", "ignore", "inherit"] });
  laterDeployment(first, second);

  let served = first;
  const log = [];
  const server = await serve(() => served, { log });
  const browser = await launchChromium();
  try {
    const { context, page, url } = await firstVisit(browser, server);

    const fetched = new Set(log.filter(([, status]) => status === 200).map(([name]) => name));
    assert.deepEqual(log.filter(([, status]) => status !== 200), [], "every request found its file");
    assert.deepEqual([...fetched].sort(), readdirSync(first).sort(), "the folder holds what the page fetches");
    // As the README has it: seven files, about 0.45 MB.
    assert.equal(readdirSync(first).length, 7, "seven files");
    const bytes = readdirSync(first).reduce((sum, name) => sum + statSync(path.join(first, name)).size, 0);
    assert.ok(bytes > 0.4e6 && bytes < 0.5e6, `about 0.45 MB, not ${bytes} bytes`);

    served = null;
    await context.setOffline(true);
    await page.reload();
    await newWaveAndPlot(page);

    served = second;
    await context.setOffline(false);
    const next = await context.newPage();
    await next.goto(url);
    await waitFor(next, "main screen", mainScreen);
    assert.equal(await next.locator('meta[name="deployment"]').count(), 1, "the next visit shows the new page");
  } finally {
    await browser.close();
    server.close();
    rmSync(temp, { recursive: true, force: true });
  }
});
