// SPDX-License-Identifier: MIT
// The page from the keyboard alone in chromium: the skip link that the first Tab from
// the address bar reaches, and Home, which the program ignores, between the picture
// and the page's controls; Tab itself stays the program's.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import path from "node:path";
import { servedToChromium } from "./page_server.mjs";
import { waitFor, mainScreen, inputPanel, emptyBands, click, spyOnInput } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const shared = servedToChromium(pageDir);

async function openPage(query = "", viewport = { width: 1400, height: 1000 }) {
  const page = await shared.browser.newPage({ viewport });
  await page.goto(`${shared.origin}${query}`);
  await waitFor(page, "main screen", mainScreen);
  return page;
}

// Where the keyboard is: the focused element's id, "body", or the first control of the
// tool bar (the first sound control, which has no id).
const focused = page => page.evaluate(() => {
  const active = document.activeElement;
  if (active === document.body) return "body";
  const first = [...document.querySelectorAll("#tools button, #tools select")].find(c => c.offsetParent !== null);
  return active === first ? "first control" : active.id;
});

test("the skip link is the first stop of the page and leads into the tool bar", async () => {
  for (const [lang, label] of [["it", /^Vai agli strumenti/], ["en", /^Skip to the page.s tools \(Home key\)$/]]) {
    const page = await openPage(`?lang=${lang}`);
    try {
      // The order of Tab from the address bar is the document's: no positive tabindex
      // anywhere, and the skip link before every other element that takes the focus.
      const order = await page.evaluate(() => {
        const takers = [...document.querySelectorAll("a[href], button, select, textarea, input, [tabindex]")]
          .filter(e => e.tabIndex >= 0);
        return { first: takers[0]?.id, positive: [...document.querySelectorAll("[tabindex]")].some(e => e.tabIndex > 0) };
      });
      assert.deepEqual(order, { first: "skip", positive: false }, lang);
      const skip = page.locator("#skip");
      assert.match(await skip.textContent(), label);
      assert.ok((await skip.boundingBox()).width <= 1, "out of sight until it has the focus");
      await skip.focus();
      const box = await skip.boundingBox();
      assert.ok(box.x >= 0 && box.y >= 0 && box.width > 100 && box.height >= 16, "shown while focused");
      await page.addScriptTag({ content: axeSource });
      assert.deepEqual((await page.evaluate(() => window.axe.run(document))).violations.map(v => v.id), [],
                       "no axe-core violations with the link shown");
      await page.keyboard.press("Enter");
      assert.equal(await focused(page), "first control");
      await page.keyboard.press("Tab");
      assert.notEqual(await focused(page), "first control", "Tab moves on through the controls");
      assert.ok(await page.evaluate(() => document.getElementById("tools").contains(document.activeElement)));
    } finally {
      await page.close();
    }
  }
});

test("Home takes the keyboard to the controls and back to the program, which never hears it", async () => {
  const page = await openPage("?lang=en");
  try {
    await spyOnInput(page);
    await page.keyboard.press("Home");
    assert.equal(await focused(page), "first control");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Home");
    assert.equal(await focused(page), "body");
    // In a list Home would choose its first entry, Italian, and open the page anew:
    // here it only gives the keys back.
    await page.locator("#language").focus();
    await page.keyboard.press("Home");
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.documentElement.lang), "en", "the language stays");
    assert.equal(await focused(page), "body");
    // At a prompt: out to the controls and back, then the answer still reaches it.
    await click(page, 60, 50);
    await waitFor(page, "input panel", inputPanel);
    await page.keyboard.press("Home");
    await page.keyboard.press("Home");
    await page.keyboard.type("10 1 0 20 0 0");
    await page.keyboard.press("Enter");
    await waitFor(page, "empty bands", emptyBands);
    const named = (await page.evaluate(() => window.takenInput)).filter(r => r[0] === 2).map(r => r[1]);
    assert.deepEqual(named, [0], "the program took only Enter as a named key");
  } finally {
    await page.close();
  }
});
