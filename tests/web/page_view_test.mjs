// SPDX-License-Identifier: MIT
// The page's view and tools in Debian's chromium: the canvas's size, place and sharp
// scaling at several viewports, fullscreen and whole-number keys, frames shown as
// sub-rectangles against the whole screen, the address presets, copy link and the
// saved picture.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const TOOLS_HEIGHT = 40;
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

async function openPage({ width = 1400, height = 1000, dpr = 1, query = "" } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: dpr, acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(`${origin}/${query}`);
  return page;
}

// Carries bytes out of the page as base64.
const carry = async (page, produce) => Buffer.from(await page.evaluate(async produce => {
  const data = await eval(produce)();
  let text = "";
  for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
  return btoa(text);
}, produce.toString()), "base64");

// The 640 x 480 RGBA pixels the canvas shows, and the screen's own pixels now.
const shown = page => carry(page, () => window.vertamoView.shownPixels());
const screenNow = page => carry(page, () => { Module._vertamo_picture(); return Module.picture.data; });
const at = (pixels, x, y) => Array.from(pixels.subarray(4 * (y * 640 + x), 4 * (y * 640 + x) + 3));

async function waitFor(page, what, check) {
  for (let i = 0; i < 200; i++) {
    if (await check()) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`never showed: ${what}`);
}
// Colours of 6-bit components as the page shows them.
const colour = (r, g, b) => [r, g, b].map(v => (v << 2) | (v >> 4));
const LIGHT_GREY = colour(42, 42, 42), GREEN = colour(0, 63, 0), GREY = colour(30, 30, 30), DARK_GREY = colour(20, 20, 20);
const mainScreen = async page => {
  const p = await shown(page);
  return String(at(p, 4, 4)) === String(LIGHT_GREY) && String(at(p, 634, 17)) === String(GREEN);
};

// A click on screen pixel (x, y), wherever and however large the canvas is.
async function click(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.up();
}

async function typeValues(page, values) {
  for (const value of values) {
    await page.keyboard.type(value);
    await page.keyboard.press("Enter");
  }
}

// The canvas's place and backing store.
const canvasState = page => page.evaluate(() => {
  const canvas = document.getElementById("screen");
  const r = canvas.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height, backingWidth: canvas.width,
           backingHeight: canvas.height, rendering: canvas.style.imageRendering };
});

test("the canvas fills the viewport at 4:3, sharp, and its close box ends the program", async () => {
  // CSS size and backing store as the rule gives them: exact block scaling where a
  // screen pixel is a whole number of device pixels, else the largest whole scale
  // below the shown size, smoothed by the browser.
  const cases = [
    { width: 1920, height: 1080, dpr: 1, shownWidth: 1384, backing: 2, rendering: "auto" },
    { width: 1024, height: 768, dpr: 1, shownWidth: 968, backing: 1, rendering: "auto" },
    { width: 400, height: 700, dpr: 1, shownWidth: 400, backing: 1, rendering: "auto" },
    { width: 1400, height: 1000, dpr: 1, shownWidth: 1280, backing: 1, rendering: "pixelated" },
    { width: 1000, height: 800, dpr: 2, shownWidth: 1000, backing: 3, rendering: "auto" },
    { width: 640, height: 520, dpr: 2, shownWidth: 640, backing: 1, rendering: "pixelated" },
  ];
  for (const c of cases) {
    const name = `${c.width} x ${c.height} at ${c.dpr}x`;
    const page = await openPage(c);
    try {
      await waitFor(page, `main screen, ${name}`, () => mainScreen(page));
      const s = await canvasState(page);
      assert.equal(s.width, c.shownWidth, `shown width, ${name}`);
      assert.equal(s.width * 3, s.height * 4, `4:3, ${name}`);
      const room = c.height - TOOLS_HEIGHT;
      assert.ok(s.left >= 0 && s.top >= 0 && s.left + s.width <= c.width && s.top + s.height <= room, `inside, ${name}`);
      assert.ok(Math.abs(s.left - (c.width - s.left - s.width)) <= 1 && Math.abs(s.top - (room - s.top - s.height)) <= 1,
                `centred, ${name}`);
      assert.deepEqual([s.backingWidth, s.backingHeight, s.rendering], [640 * c.backing, 480 * c.backing, c.rendering],
                       `backing store, ${name}`);
      if (c.backing > 1) {
        // Each screen pixel is a k x k block of the backing store.
        const k = c.backing;
        const big = await carry(page, () => {
          const canvas = document.getElementById("screen");
          return canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        });
        const small = await shown(page);
        let wrong = 0;
        for (let y = 0; y < 480 * k; y++)
          for (let x = 0; x < 640 * k; x++)
            if (big.readUInt32LE(4 * (y * 640 * k + x)) !== small.readUInt32LE(4 * (((y / k) | 0) * 640 + ((x / k) | 0)))) wrong++;
        assert.equal(wrong, 0, `blocks of ${k} x ${k}, ${name}`);
      }
      for (const button of await page.locator("#tools button").all()) {
        const b = await button.boundingBox();
        assert.ok(b.x >= 0 && b.x + b.width <= c.width && b.y + b.height <= c.height, `tool bar, ${name}`);
      }
      await click(page, 10, 10);
      await page.locator("#ended").waitFor({ state: "visible", timeout: 10000 });
    } finally {
      await page.context().close();
    }
  }
});

test("F10 keeps whole scales only, F11 fills the screen and comes back", async () => {
  const page = await openPage({ width: 1920, height: 1080 });
  try {
    await waitFor(page, "main screen", () => mainScreen(page));
    const before = await shown(page);
    await page.keyboard.press("F10");
    let s = await canvasState(page);
    assert.deepEqual([s.width, s.height, s.backingWidth, s.rendering], [1280, 960, 640, "pixelated"]);
    assert.ok(before.equals(await shown(page)), "the picture is kept across the change of backing store");
    assert.equal(await page.locator("#whole").getAttribute("aria-pressed"), "true");
    await page.keyboard.press("F10");
    s = await canvasState(page);
    assert.deepEqual([s.width, s.backingWidth, s.rendering], [1384, 1280, "auto"]);

    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForFunction(() => document.body.classList.contains("fullscreen"));
    assert.equal(await page.locator("#tools").isVisible(), false, "no tool bar in fullscreen");
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    s = await canvasState(page);
    assert.ok(s.width * 3 === s.height * 4 && (s.width >= size[0] - 4 || s.height >= size[1] - 3), "fills the screen");
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForFunction(() => !document.body.classList.contains("fullscreen"));
    assert.equal(await page.locator("#tools").isVisible(), true);
    // The keys are the page's: the program still answers the mouse as before.
    await click(page, 60, 50);  // NUOVA ONDA
    await waitFor(page, "input panel", async () => String(at(await shown(page), 20, 120)) === String(GREY));
  } finally {
    await page.context().close();
  }
});

// Waits until the canvas shows the screen as it is, both still for a moment: frames
// put as sub-rectangles must add up to the whole screen.
async function settled(page, what) {
  let last = null;
  for (let i = 0; i < 200; i++) {
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    const screen = await screenNow(page), canvas = await shown(page);
    if (last && last.equals(screen) && canvas.equals(screen)) return screen;
    last = screen;
    await page.waitForTimeout(30);
  }
  assert.fail(`the canvas never matched the screen: ${what}`);
}

// The steps by mouse and keyboard: a new wave, a plot, then changed values and a plot.
async function byHand(page, values, then) {
  await waitFor(page, "main screen", () => mainScreen(page));
  await click(page, 60, 50);  // NUOVA ONDA
  await waitFor(page, "input panel", async () => String(at(await shown(page), 20, 120)) === String(GREY));
  await typeValues(page, values);
  await waitFor(page, "empty bands", async () => String(at(await shown(page), 23, 160)) === String(DARK_GREY));
  await click(page, 60, 90);  // DISEGNA ONDA
  if (then) {
    await settled(page, "first plot");
    await click(page, 530, 50);  // CAMBIA VALORI
    await typeValues(page, then);
    await settled(page, "changed values");
    await click(page, 60, 90);
  }
  return settled(page, "plot");
}

test("frames shown as sub-rectangles add up to the screen at every step", async () => {
  for (const viewport of [{ width: 1400, height: 1000 }, { width: 1920, height: 1080 }]) {
    const page = await openPage(viewport);
    try {
      await waitFor(page, "main screen", () => mainScreen(page));
      await settled(page, "main screen");
      await byHand(page, ["10", "1", "0", "20", "0", "0"], ["30", "2", "5", "10", "3", "1"]);
    } finally {
      await page.context().close();
    }
  }
});

test("the address gives the program its arguments", async () => {
  const cases = [
    ["", []],
    ["?values=10,1,0,20,0,0", ["--values", "10,1,0,20,0,0"]],
    ["?values=1,2,3,4,5,6&draw=1&then=6,5,4,3,2,1&lang=en",
     ["--values", "1,2,3,4,5,6", "--draw", "--then", "6,5,4,3,2,1", "--lang", "en"]],
    ["?draw=0&values=1e%2B3,-0.5,0,0,0,0", ["--values", "1e+3,-0.5,0,0,0,0"]],
    ["?lang=en", ["--lang", "en"]],
    ["?values=1,2,3,4,5,6&then=6,5,4,3,2,1&then=1,1,1,1,1,1",
     ["--values", "1,2,3,4,5,6", "--then", "6,5,4,3,2,1", "--then", "1,1,1,1,1,1"]],
  ];
  const page = await openPage();
  try {
    for (const [query, args] of cases)
      assert.deepEqual(await page.evaluate(q => window.vertamoTools.argumentsOf(q), query), args, query);
  } finally {
    await page.context().close();
  }
});

test("copy link writes the address of the current values", async () => {
  const page = await openPage({ query: "?lang=en" });
  try {
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    await waitFor(page, "main screen", () => mainScreen(page));
    await click(page, 60, 50);  // NUOVA ONDA
    await waitFor(page, "input panel", async () => String(at(await shown(page), 20, 120)) === String(GREY));
    await typeValues(page, ["0.1", "-2.5", "1e21", "20", "0", "-0"]);
    await waitFor(page, "empty bands", async () => String(at(await shown(page), 23, 160)) === String(DARK_GREY));
    await page.locator("#link").click();
    await page.waitForFunction(() => window.vertamoTools.lastLink !== null);
    const link = new URL(await page.evaluate(() => navigator.clipboard.readText()));
    assert.equal(link.origin + link.pathname, `${origin}/`);
    assert.deepEqual(Object.fromEntries(link.searchParams),
                     { values: "0.1,-2.5,1e+21,20,0,-0", draw: "1", lang: "en" });
  } finally {
    await page.context().close();
  }
});

test("after a change the copied link reopens the same comparison on the same pixels", async () => {
  const page = await openPage();
  try {
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    const screen = await byHand(page, ["30", "2", "0", "25", "3", "0"], ["38", "3", "5", "25", "4", "0"]);
    await page.locator("#link").click();
    await page.waitForFunction(() => window.vertamoTools.lastLink !== null);
    const link = new URL(await page.evaluate(() => navigator.clipboard.readText()));
    assert.deepEqual(Object.fromEntries(link.searchParams),
                     { values: "30,2,0,25,3,0", draw: "1", then: "38,3,5,25,4,0" });
    const again = await openPage({ query: link.search });
    try {
      await waitFor(again, "the same comparison", async () => (await shown(again)).equals(screen));
    } finally {
      await again.context().close();
    }
  } finally {
    await page.context().close();
  }
});

// A change typed but not plotted yet: the link reopens the screen as it is, with the
// change still to plot, and DISEGNA ONDA then draws the same comparison in both pages.
test("a copied link reopens a change not plotted yet as it stands, and the next plot alike", async () => {
  const page = await openPage({ query: "?values=30,2,0,25,3,0&draw=1&sum=1" });
  try {
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    await waitFor(page, "main screen", () => mainScreen(page));
    const first = await settled(page, "the preset");
    assert.equal(await page.evaluate(() => window.vertamoLesson.sum), true, "?sum=1 shows the sum in numbers");
    await click(page, 530, 50);  // CAMBIA VALORI
    await typeValues(page, ["38", "3", "5", "25", "4", "0"]);
    const changed = await settled(page, "changed values");
    assert.ok(!changed.equals(first), "the equations changed");
    await page.locator("#link").click();
    await page.waitForFunction(() => window.vertamoTools.lastLink !== null);
    const link = new URL(await page.evaluate(() => navigator.clipboard.readText()));
    assert.deepEqual([...link.searchParams],
                     [["values", "30,2,0,25,3,0"], ["draw", "1"], ["change", "38,3,5,25,4,0"], ["sum", "1"]]);
    // Changes plotted and not plotted reach the program in the address's order.
    assert.deepEqual(await page.evaluate(() => window.vertamoTools.argumentsOf("?values=1,1,0,1,1,0&change=2,1,0,1,1,0" +
                                                                               "&then=3,1,0,1,1,0&change=4,1,0,1,1,0")),
                     ["--values", "1,1,0,1,1,0", "--change", "2,1,0,1,1,0", "--then", "3,1,0,1,1,0",
                      "--change", "4,1,0,1,1,0"]);
    const again = await openPage({ query: link.search });
    try {
      await waitFor(again, "main screen", () => mainScreen(again));
      assert.ok((await settled(again, "the link")).equals(changed), "the same screen, the change not plotted");
      for (const p of [page, again]) await click(p, 60, 90);  // DISEGNA ONDA
      assert.ok((await settled(again, "plotted")).equals(await settled(page, "plotted")), "the same comparison");
    } finally {
      await again.context().close();
    }
  } finally {
    await page.context().close();
  }
});

test("before any entry the copied link opens the page as it is, with no values", async () => {
  const page = await openPage({ query: "?lang=en&window=20" });
  try {
    await waitFor(page, "main screen", () => mainScreen(page));
    const link = new URL(await page.evaluate(() => window.vertamoTools.linkToCurrent()));
    assert.deepEqual([...link.searchParams], [["lang", "en"], ["window", "20"]]);
  } finally {
    await page.context().close();
  }
});

test("F12 in fullscreen shows its notice over the picture for a few seconds, never in its pixels", async () => {
  const page = await openPage({ width: 1920, height: 1080, query: "?values=30,2,0,25,3,0&draw=1&lang=de" });
  try {
    const screen = await settled(page, "the plot");
    const notice = page.locator("#notice");
    const save = () => Promise.all([page.waitForEvent("download"), page.keyboard.press("F12")]).then(([d]) => d);
    await save();
    assert.ok(await notice.isHidden(), "no notice over the picture beside the tool bar");
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.body.classList.contains("fullscreen"));
    const download = await save();
    await notice.waitFor({ state: "visible" });
    assert.equal(await notice.textContent(), `Bild heruntergeladen: ${download.suggestedFilename()}`);
    const box = await notice.boundingBox(), canvas = await page.locator("#screen").boundingBox();
    assert.ok(box.x >= canvas.x && box.x + box.width <= canvas.x + canvas.width && box.y >= canvas.y &&
              box.y + box.height <= canvas.y + canvas.height / 4, "over the top of the picture");
    assert.ok((await shown(page)).equals(screen), "the canvas shows the screen's pixels alone");
    const later = await save();
    assert.ok((await decodePng(page, await readFile(await later.path()))).equals(screen), "a later picture is the screen");
    await notice.waitFor({ state: "hidden", timeout: 10000 });
    await page.keyboard.press("F11");
    await page.waitForFunction(() => !document.body.classList.contains("fullscreen"));
  } finally {
    await page.context().close();
  }
});

test("the projector control and ?palette=proiettore show the projector's colours", async () => {
  const BRIGHT_BLUE = colour(0, 0, 63), PROJECTOR_BLUE = colour(40, 52, 63);
  const sumColour = async page => at(await shown(page), 23, 390);
  const page = await openPage({ query: "?values=0,1,0,0,1,0&draw=1" });
  try {
    await waitFor(page, "the sum plotted", async () => String(await sumColour(page)) === String(BRIGHT_BLUE));
    const control = page.locator("#projector");
    assert.equal(await control.getAttribute("aria-pressed"), "false");
    await control.click();
    await waitFor(page, "projector colours", async () => String(await sumColour(page)) === String(PROJECTOR_BLUE));
    assert.equal(await control.getAttribute("aria-pressed"), "true");
    await page.keyboard.press("F2");
    await waitFor(page, "normal colours again", async () => String(await sumColour(page)) === String(BRIGHT_BLUE));
    assert.equal(await control.getAttribute("aria-pressed"), "false");
  } finally {
    await page.context().close();
  }
  const preset = await openPage({ query: "?values=0,1,0,0,1,0&draw=1&palette=proiettore" });
  try {
    await waitFor(preset, "projector colours", async () => String(await sumColour(preset)) === String(PROJECTOR_BLUE));
    assert.equal(await preset.locator("#projector").getAttribute("aria-pressed"), "true");
  } finally {
    await preset.context().close();
  }
});

// Decodes a PNG in the page into its RGBA pixels.
const decodePng = (page, bytes) => carry(page, `async () => {
  const bytes = Uint8Array.from(atob("${bytes.toString("base64")}"), c => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
  const canvas = document.createElement("canvas");
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  return context.getImageData(0, 0, image.width, image.height).data;
}`);

test("save picture and F12 download the screen's exact pixels as a PNG", async () => {
  const page = await openPage({ width: 1920, height: 1080 });
  try {
    const screen = await byHand(page, ["40", "3", "0", "20", "7", "2"]);
    for (const press of [() => page.locator("#save").click(), () => page.keyboard.press("F12")]) {
      const [download] = await Promise.all([page.waitForEvent("download"), press()]);
      assert.match(download.suggestedFilename(), /^vertamo-\d{8}-\d{6}\.png$/);
      const png = await readFile(await download.path());
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480], "640 x 480");
      const pixels = await decodePng(page, png);
      assert.ok(pixels.equals(screen), "the PNG's pixels are the screen's");
    }
    // The emblem drawn by the program is the page's icon.
    const icon = await page.evaluate(() => document.getElementById("icon").href);
    assert.match(icon, /^data:image\/png;base64,/);
    const emblem = await decodePng(page, Buffer.from(icon.split(",")[1], "base64"));
    assert.deepEqual(Array.from(emblem.subarray(4 * (14 * 28 + 26), 4 * (14 * 28 + 26) + 3)), at(screen, 634, 17));
  } finally {
    await page.context().close();
  }
});

// The address presets need a program that reads its arguments.
const wasm = await readFile(path.join(pageDir, "vertamo.wasm")).catch(() => Buffer.alloc(0));
const presets = wasm.includes("--values") ? {} : { skip: "this build of the program reads no --values" };

test("the address presets give the same screen as the same steps by hand", presets, async () => {
  const cases = [
    { query: "?values=10,1,0,20,0,0&draw=1", values: ["10", "1", "0", "20", "0", "0"] },
    { query: "?values=10,1,0,20,0,0&draw=1&then=30,2,5,10,3,1", values: ["10", "1", "0", "20", "0", "0"],
      then: ["30", "2", "5", "10", "3", "1"] },
  ];
  for (const c of cases) {
    const handPage = await openPage();
    const presetPage = await openPage({ query: c.query });
    try {
      const hand = await byHand(handPage, c.values, c.then);
      await waitFor(presetPage, "main screen", async () => String(at(await shown(presetPage), 4, 4)) === String(LIGHT_GREY));
      await waitFor(presetPage, `the plot of ${c.query}`, async () => (await settled(presetPage, c.query)).equals(hand));
    } finally {
      await handPage.context().close();
      await presetPage.context().close();
    }
  }
  const bad = await openPage({ query: "?values=1,2,3,4,5" });
  try {
    await bad.locator("#ended .error").waitFor({ state: "visible", timeout: 10000 });
  } finally {
    await bad.context().close();
  }
});
