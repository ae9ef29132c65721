// SPDX-License-Identifier: MIT
// The page for screen readers and in every language: an axe-core scan with no
// violations at the menu, during an entry and after a plot; the live region through a
// prompt, an answer, a nudge and a plot; the canvas named by its equations; the
// language control; nudging by touch ending on the pixels the keys give.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";
import { screen, waitFor, mainScreen, inputPanel, emptyBands, click, tap, is, RED } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const LANGUAGES = ["it", "en", "es", "fr", "de"];

let server, browser, origin;
before(async () => {
  server = await serve(pageDir);
  browser = await launchChromium();
  origin = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function openPage(query = "", options = {}) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, ...options });
  const page = await context.newPage();
  await page.goto(`${origin}/${query}`);
  await waitFor(page, "main screen", mainScreen);
  return page;
}

async function violations(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(" ")).join(", ")}`);
}

const liveLines = page => page.locator("#announce p").allTextContents();

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

for (const lang of LANGUAGES) {
  test(`${lang}: no axe-core violations at the menu, during an entry and after a plot`, async () => {
    const page = await openPage(`?lang=${lang}`);
    try {
      assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
      assert.deepEqual(await violations(page), [], "at the menu");
      await click(page, 60, 50);
      await waitFor(page, "input panel", inputPanel);
      await page.waitForFunction(() => document.querySelectorAll("#announce p").length > 0);
      assert.deepEqual(await violations(page), [], "during an entry");
      await typeLine(page, "30 2 0 25 3 0");
      await waitFor(page, "empty bands", emptyBands);
      await click(page, 60, 90);
      await waitFor(page, "the plot", p => is(p, 23, 160, RED));
      assert.deepEqual(await violations(page), [], "after a plot");
    } finally {
      await page.context().close();
    }
  });
}

test("the live region follows a prompt, an answer, a nudge and a plot; the canvas is named by its equations", async () => {
  const page = await openPage("?lang=en");
  try {
    const canvas = page.locator("#screen");
    assert.equal(await canvas.getAttribute("role"), "img");
    assert.match(await canvas.getAttribute("aria-label"), /main screen/);
    await click(page, 60, 50);
    await page.waitForFunction(() => document.querySelector("#announce p")?.textContent === "Amplitude of wave 1:");
    await typeLine(page, "30");
    await typeLine(page, "2,5 0 25 3 0");
    await waitFor(page, "empty bands", emptyBands);
    const equations = "Wave 1: Y = 30 cos ( 2.5 T + 0 ); Wave 2: Y = 25 cos ( 3 T + 0 )";
    await page.waitForFunction(e => document.getElementById("screen").getAttribute("aria-label").endsWith(e), equations);
    await click(page, 60, 90);
    await page.waitForFunction(() => [...document.querySelectorAll("#announce p")].at(-1)?.textContent === "Plot finished");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowUp");
    const nudged = "Wave 1: Y = 31 cos ( 2.5 T + 0 ); Wave 2: Y = 25 cos ( 3 T + 0 )";
    await page.waitForFunction(e => [...document.querySelectorAll("#announce p")].at(-1)?.textContent === e, nudged);
    assert.deepEqual(await liveLines(page), [
      "Amplitude of wave 1:", "Amplitude of wave 1: 30", "Angular frequency of wave 1:",
      "Angular frequency of wave 1: 2,5", "Phase of wave 1: 0", "Amplitude of wave 2: 25",
      "Angular frequency of wave 2: 3", "Phase of wave 2: 0", equations, "Plotting the waves", "Plot finished",
      "Chosen: A1 = 30", nudged,
    ]);
    assert.match(await canvas.getAttribute("aria-label"), new RegExp(`${nudged.replace(/[()+]/g, "\\$&")}$`));
    assert.equal(await page.locator("#announce").getAttribute("aria-live"), "polite");
  } finally {
    await page.context().close();
  }
});

test("a control reached from the page keeps Tab, Enter and Space; saving a picture is said", async () => {
  const page = await openPage("?lang=en", { acceptDownloads: true });
  try {
    assert.match(await page.locator('meta[name="description"]').getAttribute("content"), /harmonic waves/);
    await page.locator("#whole").focus();
    await page.keyboard.press("Enter");
    assert.equal(await page.locator("#whole").getAttribute("aria-pressed"), "true", "Enter pressed it");
    await page.keyboard.press("Space");
    assert.equal(await page.locator("#whole").getAttribute("aria-pressed"), "false", "Space pressed it again");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "projector", "Tab went on to the next");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "whole", "and back");
    await click(page, 300, 300);  // a click on the picture gives the keys back to the program
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("F12")]);
    await page.waitForFunction(name => [...document.querySelectorAll("#announce p")].at(-1)?.textContent ===
                               `Picture downloaded: ${name}`, download.suggestedFilename());
  } finally {
    await page.context().close();
  }
});

test("?lang=auto takes the browser's language when it is one of the five, else Italian", async () => {
  for (const [locale, lang, prompt] of [["de-DE", "de", "Amplitude der 1. Welle:"],
                                        ["pt-BR", "it", "Ampiezza della 1\u00B0 onda:"]]) {
    const page = await openPage("?lang=auto", { locale });
    try {
      assert.equal(await page.evaluate(() => document.documentElement.lang), lang, locale);
      await click(page, 60, 50);
      await page.waitForFunction(() => document.querySelectorAll("#announce p").length > 0);
      assert.equal((await liveLines(page))[0], prompt, locale);
    } finally {
      await page.context().close();
    }
  }
});

test("the language control opens the page anew in its language on the same screen", async () => {
  const page = await openPage("?values=30,2,0,25,3,0&draw=1");
  try {
    await waitFor(page, "the plot", p => is(p, 23, 160, RED));
    const before = await screen(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), "it");
    await Promise.all([page.waitForNavigation(), page.locator("#language").selectOption("de")]);
    const address = new URL(page.url());
    assert.equal(address.searchParams.get("lang"), "de");
    assert.equal(address.searchParams.get("values"), "30,2,0,25,3,0");
    assert.equal(await page.evaluate(() => document.documentElement.lang), "de");
    await waitFor(page, "the plot", p => is(p, 23, 160, RED));
    const after = await screen(page);
    // Everything but the buttons' labels is as before.
    let differ = 0;
    for (let y = 0; y < 480; y++)
      for (let x = 0; x < 640; x++) {
        const button = (y >= 40 && y <= 60 && (x <= 120 || x >= 470)) || (y >= 80 && y <= 100 && x <= 140);
        if (!button && before.readUInt32LE(4 * (y * 640 + x)) !== after.readUInt32LE(4 * (y * 640 + x))) differ++;
      }
    assert.equal(differ, 0);
  } finally {
    await page.context().close();
  }
});

// The same nudges by the page's controls on a touch screen and by the keys on a desktop.
test("nudging by touch ends on the canvas pixels of the same keys", async () => {
  const steps = [["ArrowRight", false], ["ArrowRight", false], ["ArrowUp", false], ["ArrowRight", false],
                 ["ArrowDown", true], ["ArrowLeft", false], ["ArrowUp", true]];
  const desktop = await openPage("?values=30,2,0,25,3,0&draw=1");
  const touch = await openPage("?values=30,2,0,25,3,0&draw=1", { viewport: { width: 1024, height: 768 }, hasTouch: true,
                                                                 isMobile: true });
  try {
    for (const page of [desktop, touch]) await waitFor(page, "the plot", p => is(p, 23, 160, RED));
    const pad = touch.locator("#nudge");
    await pad.waitFor({ state: "visible" });
    assert.ok(await desktop.locator("#nudge").isHidden(), "no nudge controls without a touch screen");
    const ten = pad.locator("button.ten");
    for (const [key, shift] of steps) {
      await desktop.keyboard.press(shift ? `Shift+${key}` : key);
      if ((await ten.getAttribute("aria-pressed") === "true") !== shift) await ten.tap();
      await pad.locator(`button[data-key="${key}"]`).tap();
    }
    const settled = async page => {
      let last = null;
      for (let i = 0; i < 100; i++) {
        const now = await screen(page);
        if (last && last.equals(now)) return now;
        last = now;
        await page.waitForTimeout(100);
      }
      return last;
    };
    const byKeys = await settled(desktop), byTouch = await settled(touch);
    assert.ok(byKeys.equals(byTouch), "the same pixels");
    // P1 = 2.1, F1 = -10, back to P1 = 12.1: the value panel shows the last choice.
    assert.match((await liveLines(touch)).filter(l => /^Scelto/.test(l)).at(-1), /P1 = 2\.1/);
    await tap(touch, 60, 50);  // NUOVA ONDA: the keypad takes the room
    await waitFor(touch, "input panel", inputPanel);
    await touch.locator("#keypad").waitFor({ state: "visible" });
    assert.ok(await pad.isHidden(), "no nudge controls while a number is read");
  } finally {
    await desktop.context().close();
    await touch.context().close();
  }
});
