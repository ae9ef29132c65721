// SPDX-License-Identifier: MIT
// The page's lesson controls in chromium: the time window, measuring with a drag on
// the picture, the sum in numbers, and the window carried by a shared link.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";
import { PALE_GREY, YELLOW, MAGENTA, screen, waitFor, pagePoint, ticked, plotted, hairline, countIn }
  from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const BLACK = [0, 0, 0];
const same = (a, b) => Buffer.compare(a, b) === 0;

test("the window, measuring and the sum from the page's controls; ?window=20 in a shared link", async () => {
  const server = await serve(pageDir);
  const browser = await launchChromium();
  try {
    const origin = `http://127.0.0.1:${server.address().port}/`;
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    await page.goto(`${origin}?values=20,4.4,0,20,4.5,0&draw=1`);
    await waitFor(page, "the plot", plotted);
    assert.ok(!ticked(await screen(page)), "no ticks at x1");

    await page.selectOption("#window", "20");
    await waitFor(page, "ticks every 20 ms", ticked);
    await page.waitForTimeout(300);
    const widened = await screen(page);
    assert.equal(await page.evaluate(() => window.vertamoLesson.window), 20);
    assert.ok(countIn(widened, 480, 80, 600, 95, PALE_GREY) > 100, "the window named in the value panel");

    // The same screen from the keys, and from the link the page copies.
    const link = await page.evaluate(() => window.vertamoTools.linkToCurrent());
    assert.match(link, /[?&]window=20(&|$)/);
    for (const [how, address, keys] of [["keys", `${origin}?values=20,4.4,0,20,4.5,0&draw=1`, 4], ["link", link, 0]]) {
      const other = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
      await other.goto(address);
      await waitFor(other, "the plot", plotted);
      for (let i = 0; i < keys; i++) await other.keyboard.press("F9");
      await waitFor(other, "the ticks", ticked);
      await other.waitForTimeout(300);
      assert.ok(same(await screen(other), widened), `${how}: the same pixels as the control`);
      assert.equal(await other.evaluate(() => document.getElementById("window").value), "20", how);
      await other.close();
    }

    // Measuring: a press on the picture marks, a drag takes the line along; Esc gives
    // the screen back whole.
    await page.click("#measure");
    await page.waitForFunction(() => document.getElementById("measure").getAttribute("aria-pressed") === "true");
    const from = await pagePoint(page, 200, 300), to = await pagePoint(page, 300, 300);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.mouse.up();
    await waitFor(page, "the line at 300 and the mark at 200", p => hairline(p, 300, YELLOW) && hairline(p, 200, MAGENTA));
    const measuring = await screen(page);
    assert.ok(countIn(measuring, 192, 80, 447, 95, PALE_GREY) > 100, "the interval on the panel's third row");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.getElementById("measure").getAttribute("aria-pressed") === "false");
    await page.waitForTimeout(300);
    assert.ok(same(await screen(page), widened), "every pixel back after Esc");

    await page.click("#sum");
    await waitFor(page, "the beats between the equations", p => countIn(p, 192, 64, 447, 79, YELLOW) > 100);
    assert.equal(await page.getAttribute("#sum", "aria-pressed"), "true");
    await page.click("#sum");
    await waitFor(page, "the sum lines taken away", p => countIn(p, 183, 64, 447, 79, BLACK) === 265 * 16);
    assert.equal(await page.getAttribute("#sum", "aria-pressed"), "false");
    assert.ok(same(await screen(page), widened));

    // Where the tool bar has no room for them, the keys alone do the same.
    const narrow = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await narrow.goto(origin);
    await narrow.locator("#fullscreen").waitFor();
    assert.equal(await narrow.locator("#lesson").count(), 0);
    await narrow.setViewportSize({ width: 1200, height: 900 });
    await narrow.locator("#lesson").waitFor();
    await narrow.close();
  } finally {
    await browser.close();
    server.close();
  }
});
