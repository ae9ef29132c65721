// SPDX-License-Identifier: MIT
// The page's start: what it fetches before its first screen, and that screen shown as
// soon as the program has drawn it, before the page's first animation frame, with only
// the canvas until then, the page's other scripts run after it and the tool bar a frame
// later.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";
import { GREEN, waitFor, mainScreen } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");

async function withPage(viewport, run) {
  const server = await serve(pageDir);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport });
    await run(page, `http://127.0.0.1:${server.address().port}/`);
  } finally {
    await browser.close();
    server.close();
  }
}

test("the page's scripts and styles come inside its HTML, the wasm in one fetch", async () => {
  await withPage({ width: 1400, height: 1000 }, async (page, url) => {
    const fetched = [];
    page.on("request", request => fetched.push(path.basename(new URL(request.url()).pathname)));
    await page.goto(url);
    await waitFor(page, "main screen", mainScreen);
    // By kind, the script first: their names' hashes would order them by chance.
    const files = fetched.filter(name => /\.(js|css|wasm)$/.test(name))
      .sort((a, b) => Number(a.endsWith(".wasm")) - Number(b.endsWith(".wasm")) || a.localeCompare(b));
    assert.equal(files.length, 2, String(files));
    assert.match(files[0], /^vertamo\.[0-9a-f]{16}\.js$/);
    assert.match(files[1], /^vertamo\.[0-9a-f]{16}\.wasm$/);
  });
});

test("the first screen shows before any animation frame and before the other scripts run, and the first layout keeps it", async () => {
  await withPage({ width: 1920, height: 1080 }, async (page, url) => {
    // Animation frames are held until released.
    await page.addInitScript(() => {
      const request = window.requestAnimationFrame.bind(window);
      const held = [];
      window.requestAnimationFrame = callback => held.push(callback);
      window.releaseFrames = () => {
        window.requestAnimationFrame = request;
        for (const callback of held.splice(0)) request(callback);
      };
    });
    await page.goto(url);
    await waitFor(page, "main screen with frames held", mainScreen);
    assert.equal(await page.evaluate(() => window.vertamoView.backingScale()), 1, "not laid out yet");
    const toolsShown = () => page.evaluate(() => getComputedStyle(document.getElementById("tools")).display !== "none");
    assert.equal(await toolsShown(), false, "the first frames show only the canvas");
    const laterScriptsRan = () => page.evaluate(() => ["play", "keypad", "lesson", "nudge"].map(id => document.getElementById(id) !== null));
    assert.deepEqual(await laterScriptsRan(), [false, false, false, false], "the scripts the first screen does not need wait for it");

    await page.evaluate(() => window.releaseFrames());
    await page.waitForFunction(() => window.vertamoView.backingScale() === 2);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("tools")).display !== "none");
    assert.deepEqual(await laterScriptsRan(), [true, true, true, true], "run once it is shown, by the time the tool bar shows");
    const shown = Buffer.from(await page.evaluate(() => Array.from(window.vertamoView.shownPixels())));
    assert.ok(mainScreen(shown), "the main screen, kept through the first layout");
    const enlarged = await page.evaluate(() =>
      Array.from(document.getElementById("screen").getContext("2d").getImageData(2 * 634, 2 * 17, 2, 2).data));
    assert.deepEqual(enlarged, [0, 1, 2, 3].flatMap(() => [...GREEN, 255]), "the emblem's pixel as a 2 x 2 block");
  });
});
