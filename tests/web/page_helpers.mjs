// SPDX-License-Identifier: MIT
// What the page tests share: reading the canvas and pointing at its pixels.
import assert from "node:assert/strict";

// A colour of 6-bit components as the page shows it.
export const shown = (r, g, b) => [r, g, b].map(v => (v << 2) | (v >> 4));
export const RED = shown(63, 0, 0), GREEN = shown(0, 63, 0), BLUE = shown(0, 0, 63);
export const DARK_GREY = shown(20, 20, 20), GREY = shown(30, 30, 30), LIGHT_GREY = shown(42, 42, 42);

// The canvas's RGBA pixels, carried out of the page as base64.
export async function screen(page) {
  return Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, 640, 480).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  }), "base64");
}

export const at = (pixels, x, y) => Array.from(pixels.subarray(4 * (y * 640 + x), 4 * (y * 640 + x) + 3));
export const is = (pixels, x, y, colour) => String(at(pixels, x, y)) === String(colour);

export async function waitFor(page, what, check, tries = 200) {
  for (let i = 0; i < tries; i++) {
    if (check(await screen(page))) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`never showed: ${what}`);
}

// What the lesson controls draw: the ticks every N ms at window N (20 pi columns apart
// from column 23), a wave-1 curve in band 1, a hairline across the bands, and a count
// of one colour's pixels in a rectangle.
export const PALE_GREY = shown(48, 48, 48), YELLOW = shown(63, 63, 0), MAGENTA = shown(63, 0, 63);
const TICKS = Array.from({ length: 10 }, (_, k) => 23 + Math.floor(20 * Math.PI * k));
export const ticked = p => TICKS.every(x => is(p, x, 467, PALE_GREY));
export const plotted = p => [...Array(85).keys()].some(y => is(p, 183, 118 + y, RED));
export const hairline = (p, x, colour) => [...Array(345).keys()].every(y => is(p, x, 118 + y, colour));
export const countIn = (p, left, top, right, bottom, colour) => {
  let n = 0;
  for (let y = top; y <= bottom; y++) for (let x = left; x <= right; x++) if (is(p, x, y, colour)) n++;
  return n;
};

export const mainScreen = p => is(p, 4, 4, LIGHT_GREY) && is(p, 634, 17, GREEN);
export const inputPanel = p => is(p, 20, 120, GREY);
export const emptyBands = p => is(p, 23, 160, DARK_GREY);

// The page position of the middle of screen pixel (x, y), at whatever size the canvas shows.
export async function pagePoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
}

export async function tap(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

export async function click(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.up();
}

// Records every event the program takes from the page, as [kind, ...fields].
export async function spyOnInput(page) {
  await page.evaluate(() => {
    const take = Module.takeInput;
    window.takenInput = [];
    Module.takeInput = max => {
      const taken = take(max);
      for (const record of taken) window.takenInput.push(Array.from(record));
      return taken;
    };
  });
}

// Every plot ends within about a second, so a test that needs one still running slows
// the page's processor down by `rate` (1 is full speed again).
export async function throttle(page, rate) {
  const session = await page.context().newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate });
}

// From the main screen: NUOVA ONDA, six values, DISEGNA ONDA, and the plotted waves.
export async function newWaveAndPlot(page) {
  await waitFor(page, "main screen", mainScreen);
  await click(page, 60, 50);
  await waitFor(page, "input panel", inputPanel);
  for (const value of ["10", "1", "0", "20", "0", "0"]) {
    await page.keyboard.type(value);
    await page.keyboard.press("Enter");
  }
  await waitFor(page, "empty bands", emptyBands);
  await click(page, 60, 90);
  await waitFor(page, "the plotted waves", p => is(p, 183, 169, RED) && is(p, 183, 399, BLUE));
}

// Opens the page `server` serves in a new browser context and waits until its service
// worker keeps it; gives the context, the page and the page's address.
export async function firstVisit(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const url = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(url);
  await waitFor(page, "main screen", mainScreen);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  return { context, page, url };
}
