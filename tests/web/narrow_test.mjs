// SPDX-License-Identifier: MIT
// The page on narrow screens in chromium: the tool bar in one row with the language
// list in every language, and the lesson controls through the tool bar's menu by
// touch (a tap, a drag on the picture) and by the keyboard.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import path from "node:path";
import { servedToChromium } from "./page_server.mjs";
import { YELLOW, MAGENTA, screen, waitFor, mainScreen, pagePoint, ticked, plotted, hairline, countIn }
  from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const BEATS = "?values=20,4.4,0,20,4.5,0&draw=1";

const shared = servedToChromium(pageDir);

async function openPage(query, options) {
  const context = await shared.browser.newContext(options);
  const page = await context.newPage();
  await page.goto(`${shared.origin}${query}`);
  await waitFor(page, "main screen", mainScreen);
  return page;
}

const menuOpen = page => page.evaluate(() => !document.getElementById("lesson-menu").hidden);
// Taps the menu's button and waits for the menu: the browser sends a tap's click a moment later.
async function tapOpen(page) {
  await page.locator("#lessons").tap();
  await page.waitForFunction(() => document.getElementById("lessons").getAttribute("aria-expanded") === "true");
}
const lesson = page => page.evaluate(() => ({ ...window.vertamoLesson }));

test("the tool bar holds every control and the language list in one row, in every language", async () => {
  for (const lang of ["it", "en", "es", "fr", "de"]) {
    const page = await openPage(`?lang=${lang}`, { viewport: { width: 400, height: 700 } });
    try {
      for (const width of [400, 720, 1024, 1099, 1100, 1400]) {
        const name = `${lang} at ${width} px`;
        await page.setViewportSize({ width, height: 700 });
        await page.waitForFunction(w => innerWidth === w && (document.getElementById("lessons") !== null) === (w < 1100),
                                   width);
        const bar = await page.evaluate(() => {
          const tools = document.getElementById("tools");
          const boxes = [...tools.querySelectorAll("button, select")].map(control => {
            const box = control.getBoundingClientRect();
            return { id: control.id || control.textContent, left: box.left, right: box.right, top: box.top,
                     bottom: box.bottom, clipped: control.scrollWidth > control.clientWidth };
          });
          return { boxes, scrolls: tools.scrollWidth > tools.clientWidth };
        });
        assert.equal(bar.scrolls, false, `no scrolling, ${name}`);
        for (const b of bar.boxes) {
          assert.ok(b.left >= 0 && b.right <= width && b.top >= 700 - 40 && b.bottom <= 700, `${b.id} inside, ${name}`);
          assert.equal(b.clipped, false, `${b.id} shows its whole label, ${name}`);
        }
        const ids = bar.boxes.map(b => b.id);
        assert.ok(ids.includes("language"), `the language list, ${name}`);
        assert.ok(ids.includes(width < 1100 ? "lessons" : "window"), `the menu's button or the lesson controls, ${name}`);
      }
    } finally {
      await page.context().close();
    }
  }
});

test("on a phone the menu gives the window, measuring by tap and drag, and the sum", async () => {
  const page = await openPage(BEATS, { viewport: { width: 400, height: 800 }, hasTouch: true, isMobile: true });
  try {
    await waitFor(page, "the plot", plotted);
    const opener = page.locator("#lessons");
    await tapOpen(page);
    const menu = await page.locator("#lesson-menu").boundingBox();
    const bar = await page.locator("#tools").boundingBox();
    assert.ok(menu.x >= 0 && menu.x + menu.width <= 400 && menu.y >= 0 && menu.y + menu.height <= bar.y,
              "the menu inside the page, above the tool bar");

    await page.selectOption("#window", "20");
    await waitFor(page, "ticks every 20 ms", ticked);
    assert.equal(await menuOpen(page), false, "a choice closes the menu");
    assert.equal(await opener.getAttribute("aria-expanded"), "false");
    assert.equal((await lesson(page)).window, 20);
    await page.waitForTimeout(300);
    const widened = await screen(page);

    // Measuring: a finger pressed at column 200 marks there, dragged to 300 takes the line.
    await tapOpen(page);
    await page.locator("#measure").tap();
    await page.waitForFunction(() => window.vertamoLesson.measure);
    assert.equal(await menuOpen(page), false);
    const cdp = await page.context().newCDPSession(page);
    const from = await pagePoint(page, 200, 300), to = await pagePoint(page, 300, 300);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
    for (let i = 1; i <= 10; i++)
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: from.x + (to.x - from.x) * i / 10, y: to.y }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(300);
    await waitFor(page, "the line at 300 and the mark at 200", p => hairline(p, 300, YELLOW) && hairline(p, 200, MAGENTA));
    await tapOpen(page);
    assert.equal(await page.getAttribute("#measure", "aria-pressed"), "true", "the menu shows measuring on");
    await page.locator("#measure").tap();
    await page.waitForFunction(() => !window.vertamoLesson.measure);
    await page.waitForTimeout(300);
    assert.ok((await screen(page)).equals(widened), "every pixel back when measuring ends");

    await tapOpen(page);
    await page.locator("#sum").tap();
    await waitFor(page, "the beats between the equations", p => countIn(p, 192, 64, 447, 79, YELLOW) > 100);
    assert.equal((await lesson(page)).sum, true);

    // A press elsewhere closes the menu: here on the title bar, where the program does nothing.
    await tapOpen(page);
    const title = await pagePoint(page, 300, 8);
    await page.touchscreen.tap(title.x, title.y);
    assert.equal(await menuOpen(page), false);
  } finally {
    await page.context().close();
  }
});

test("from the keyboard the menu opens on its first control and gives the keys back", async () => {
  const page = await openPage(BEATS, { viewport: { width: 1024, height: 768 } });
  try {
    await waitFor(page, "the plot", plotted);
    await page.locator("#lessons").focus();
    await page.keyboard.press("Enter");
    assert.equal(await menuOpen(page), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), "window", "the focus in the menu");
    await page.addScriptTag({ content: axeSource });
    const violations = (await page.evaluate(() => window.axe.run(document))).violations.map(v => v.id);
    assert.deepEqual(violations, [], "no axe-core violations with the menu open");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "measure");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.vertamoLesson.measure);
    assert.equal(await menuOpen(page), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), "lessons", "the focus back on the menu's button");
    await page.keyboard.press("Escape");  // the program's key: measuring ends
    await page.waitForFunction(() => !window.vertamoLesson.measure);
    await page.keyboard.press("Enter");
    await page.keyboard.press("Escape");  // in the menu: only the menu closes
    assert.equal(await menuOpen(page), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), "lessons");
    // Wide enough again, the group goes back into the tool bar, the menu's button away.
    await page.locator("#lessons").click();
    await page.setViewportSize({ width: 1200, height: 900 });
    await page.locator("#tools > #lesson").waitFor();
    assert.equal(await page.locator("#lessons").count(), 0);
  } finally {
    await page.context().close();
  }
});
