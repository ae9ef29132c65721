// SPDX-License-Identifier: MIT
// The web page in Debian's chromium: new wave, plot, close box; canvas pixels read
// with getImageData and checked against the program's layout and palette.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";
import { screen as canvasPixels, at, at as pixelAt, waitFor as waitForCanvas, click as clickAt } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const desktopDir = path.resolve(process.env.VERTAMO_BUILD_DIR ?? "../../build");

// A colour of 6-bit components as the page shows it.
const shown = (r, g, b) => [r, g, b].map(v => (v << 2) | (v >> 4));
const RED = shown(63, 0, 0), GREEN = shown(0, 63, 0), BLUE = shown(0, 0, 63);
const DARK_GREY = shown(20, 20, 20), GREY = shown(30, 30, 30), LIGHT_GREY = shown(42, 42, 42);
const PALE_GREY = shown(48, 48, 48);

test("new wave, plot and close box in the browser", async () => {
  const server = await serve(pageDir);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);

    const screen = () => canvasPixels(page);
    const waitFor = (what, check) => waitForCanvas(page, what, check);
    const box = await page.locator("#screen").boundingBox();
    const scale = box.width / 640;
    assert.equal(scale, 2, "the largest whole-number scale that fits 1400 x 1000");
    const click = async (x, y) => {
      await page.mouse.move(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
      await page.mouse.down();
      await page.waitForTimeout(50);
      await page.mouse.up();
    };

    await waitFor("main screen", p => String(at(p, 4, 4)) === String(LIGHT_GREY) && String(at(p, 634, 17)) === String(GREEN));
    await click(60, 50);  // NUOVA ONDA
    await waitFor("input panel", p => String(at(p, 20, 120)) === String(GREY));

    // A degree sign typed through the DevTools protocol is echoed as the prompt's own
    // "°" glyph (cell 21 of row 9), then taken back with Backspace.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: "°", text: "°" });
    const cell = (p, column) => Array.from({ length: 128 }, (_, i) => at(p, 8 * (column - 1) + (i % 8), 128 + (i >> 3))[0]);
    await waitFor("echoed degree sign", p => String(cell(p, 29)) === String(cell(p, 21)));
    await page.keyboard.press("Backspace");
    for (const value of ["10", "1", "0", "20", "0", "0"]) {
      await page.keyboard.type(value);
      await page.keyboard.press("Enter");
    }
    await waitFor("empty bands", p => String(at(p, 23, 160)) === String(DARK_GREY));

    await click(60, 90);  // DISEGNA ONDA
    await waitFor("wave 1 at (183, 169)", p => String(at(p, 183, 169)) === String(RED));
    const p = await screen();
    assert.deepEqual(at(p, 183, 399), BLUE, "the sum: wave 1 moved to row 390");
    for (let column = 23; column <= 618; column += 5) assert.deepEqual(at(p, column, 260), GREEN, `wave 2, column ${column}`);
    assert.deepEqual(at(p, 24, 260), DARK_GREY, "axis between the points");
    let red = 0;
    for (let x = 23; x <= 618; x++) for (let y = 118; y <= 202; y++) if (String(at(p, x, y)) === String(RED)) red++;
    assert.equal(red, 120, "120 steps of wave 1");
    const pale = (top, bottom) => {
      let n = 0;
      for (let x = 183; x < 448; x++) for (let y = top; y < bottom; y++) if (String(at(p, x, y)) === String(PALE_GREY)) n++;
      return n;
    };
    assert.ok(pale(48, 64) > 150, "equation of wave 1 on row 4");
    assert.ok(pale(80, 96) > 150, "equation of wave 2 on row 6");
    assert.equal(pale(64, 80), 0, "nothing between them");

    await click(10, 10);  // close box
    await page.locator("#ended").waitFor({ state: "visible", timeout: 10000 });
    assert.match(await page.locator("#ended").innerText(), /terminato[\s\S]*Ricarica/);
  } finally {
    await browser.close();
    server.close();
  }
});

test("the page's build maps world coordinates as the desktop does", async () => {
  const { execFileSync } = await import("node:child_process");
  const program = path.join(pageDir, "world_cases.js");
  const out = execFileSync(process.execPath, ["--no-experimental-fetch", program], { encoding: "utf8" });
  assert.match(out, /^0 of the world-coordinate cases differ$/m);
});

test("the page's build plots the curve table with the desktop's pixels", async () => {
  const { execFileSync } = await import("node:child_process");
  const desktop = path.join(desktopDir, "curve_cases");
  assert.ok(fs.existsSync(desktop), `the desktop's ${desktop} is built first (cmake --build build)`);
  const page = execFileSync(process.execPath, ["--no-experimental-fetch", path.join(pageDir, "curve_cases.js")],
                            { encoding: "utf8" });
  const expected = execFileSync(desktop, { encoding: "utf8" });
  assert.match(expected, /^case 23 hash [0-9a-f]{16}$/m);
  assert.equal(page, expected);
});

test("F7 and the page's play controls sound the waves through Web Audio", async () => {
  const server = await serve(pageDir);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => {
      const data = document.getElementById("screen").getContext("2d").getImageData(634, 17, 1, 1).data;
      return data[1] === 255;  // the emblem's green: the main screen is up
    });
    const box = await page.locator("#screen").boundingBox();
    await page.mouse.click(box.x + 60 * 2, box.y + 50 * 2);  // NUOVA ONDA
    await page.waitForTimeout(200);
    await page.keyboard.type("10 4.4 0 10 4.5 0");
    await page.keyboard.press("Enter");
    await page.waitForTimeout(200);

    const sound = () => page.evaluate(() => Module.playSource ? {
      state: Module.audio.state, length: Module.playSource.buffer.length, rate: Module.playSource.buffer.sampleRate,
      peak: Module.playSource.buffer.getChannelData(0).reduce((m, v) => Math.max(m, Math.abs(v)), 0),
    } : null);
    const playing = async () => {
      await page.waitForFunction(() => Module.playSource && Module.audio.state === "running", null, { timeout: 5000 });
      return sound();
    };

    await page.keyboard.press("F7");
    const sum = await playing();
    assert.equal(sum.state, "running");
    assert.equal(sum.length, 2 * 48000, "two seconds of samples");
    assert.equal(sum.rate, 48000);
    assert.ok(sum.peak > 0.9 && sum.peak <= 1, `the sum near full scale, never beyond (${sum.peak})`);
    await page.keyboard.press("F7");
    await page.waitForFunction(() => !Module.playSource, null, { timeout: 5000 });

    const controls = page.locator("#play button");
    assert.equal(await controls.count(), 3);
    await controls.nth(0).click();
    const wave1 = await playing();
    assert.equal(wave1.length, 2 * 48000);
    assert.ok(wave1.peak > 0.45 && wave1.peak < 0.55, `wave 1 at half the sum's loudness (${wave1.peak})`);
    assert.notEqual(await page.evaluate(() => document.activeElement?.tagName), "BUTTON",
                    "the keyboard stays with the program");
  } finally {
    await browser.close();
    server.close();
  }
});

test("a plot of a huge pulsation sum ends with the curves across their bands, as on the desktop", async () => {
  const server = await serve(pageDir);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const screen = () => canvasPixels(page);
    const waitFor = (what, check) => waitForCanvas(page, what, check);
    const at = (pixels, x, y) => String(pixelAt(pixels, x, y));
    const click = (x, y) => clickAt(page, x, y);
    await waitFor("main screen", p => at(p, 634, 17) === String(GREEN));
    await click(60, 50);  // NUOVA ONDA
    await waitFor("input panel", p => at(p, 20, 120) === String(GREY));
    for (const value of ["30", "4e11", "0", "25", "6e11", "5"]) {
      await page.keyboard.type(value);
      await page.keyboard.press("Enter");
    }
    await waitFor("empty bands", p => at(p, 23, 160) === String(DARK_GREY));
    await click(60, 90);  // DISEGNA ONDA
    await waitFor("the right end of wave 1", p => at(p, 617, 160) === String(RED));
    const p = await screen();
    for (let x = 23; x <= 617; x++) {
      const rows = (top, bottom, colour) => {
        const found = [];
        for (let y = top; y <= bottom; y++) if (at(p, x, y) === String(colour)) found.push(y);
        return found;
      };
      const red = rows(118, 202, RED), green = rows(218, 302, GREEN);
      // Steps reach the crest rows 190 and 285, as the desktop's plot and the step loop light them.
      assert.deepEqual([red.length, red[0], red.at(-1)], [61, 130, 190], `wave 1, column ${x}`);
      assert.deepEqual([green.length, green[0], green.at(-1)], [51, 235, 285], `wave 2, column ${x}`);
      assert.ok(rows(318, 462, BLUE).length >= 100, `the sum, column ${x}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
});

import "./touch_test.mjs";
import "./offline_test.mjs";
// A second deployment of the page replaces the first.
import "./redeploy_test.mjs";
// The page's view and tools.
import "./page_view_test.mjs";
// What the page fetches at its start, and its first screen.
import "./page_start_test.mjs";
// The lesson controls: time window, measuring, sum in numbers.
import "./lesson_test.mjs";
// The page as written for a web server by web.sh --dist.
import "./dist_test.mjs";
// Screen readers, languages and nudging by touch.
import "./access_test.mjs";
// Narrow pages: the tool bar in one row, the lesson controls through its menu.
import "./narrow_test.mjs";
// The keyboard's way from the address bar and the picture into the page's controls.
import "./keyboard_test.mjs";
