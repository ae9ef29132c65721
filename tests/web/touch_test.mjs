// SPDX-License-Identifier: MIT
// The page on touch screens and its input paths: taps, the page's keypad, the device's
// own keyboard through the hidden text field, drags, releases outside the canvas and
// floods of events during a long plot.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";
import { RED, BLUE, screen, is, waitFor, mainScreen, inputPanel, emptyBands, pagePoint, tap, click,
         spyOnInput, throttle } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");
const VALUES = ["10", "1", "0", "20", "0", "0"];
const DEVICES = [
  { name: "phone, portrait", viewport: { width: 390, height: 844 } },
  { name: "tablet, landscape", viewport: { width: 1024, height: 768 } },
];

let server, browser, url;
before(async () => {
  server = await serve(pageDir);
  browser = await launchChromium();
  url = `http://127.0.0.1:${server.address().port}/`;
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Script errors and the runtime's own reports (an abort prints to the console).
function watchErrors(page, errors) {
  page.on("console", m => { if (m.type() === "error" && !/Failed to load resource/.test(m.text())) errors.push(m.text()); });
  page.on("pageerror", e => errors.push(String(e)));
}

async function touchPage(viewport) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  await page.goto(url);
  await waitFor(page, "main screen", mainScreen);
  return { page, errors };
}

async function desktopPage() {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
  const errors = [];
  watchErrors(page, errors);
  await page.goto(url);
  await waitFor(page, "main screen", mainScreen);
  return { page, errors };
}

const keypad = page => page.locator("#keypad");
const key = (page, sends) => page.locator(`#keypad button[data-key="${sends}"]`);

async function tapValues(page, values) {
  for (const value of values) {
    for (const character of value) await key(page, character).tap();
    await key(page, "Enter").tap();
  }
}

const plotted = p => is(p, 183, 169, RED) && is(p, 183, 399, BLUE);

for (const device of DEVICES) {
  test(`${device.name}: six values on the page's keypad, then the plot`, async () => {
    const { page, errors } = await touchPage(device.viewport);
    assert.ok(await keypad(page).isHidden(), "no keypad at the menu");
    await tap(page, 60, 50);  // NUOVA ONDA
    await waitFor(page, "input panel", inputPanel);
    await keypad(page).waitFor({ state: "visible" });
    const pad = await keypad(page).boundingBox(), canvas = await page.locator("#screen").boundingBox();
    const apart = pad.x >= canvas.x + canvas.width || pad.y >= canvas.y + canvas.height;
    assert.ok(apart, `keypad ${JSON.stringify(pad)} beside or below the canvas ${JSON.stringify(canvas)}`);
    assert.ok(pad.x + pad.width <= device.viewport.width && pad.y + pad.height <= device.viewport.height,
              "keypad within the screen");
    assert.ok(await key(page, "Escape").isHidden(), "no Esc while a number is read");

    // A slip taken back with the keypad's backspace.
    await key(page, "7").tap();
    await key(page, "Backspace").tap();
    await tapValues(page, VALUES);
    await waitFor(page, "empty bands", emptyBands);
    await keypad(page).waitFor({ state: "hidden" });

    await tap(page, 60, 90);  // DISEGNA ONDA
    await waitFor(page, "the plotted waves", plotted);
    await tap(page, 10, 10);  // close box
    await page.locator("#ended").waitFor({ state: "visible", timeout: 10000 });
    assert.ok(await keypad(page).isHidden(), "no keypad once the program has ended");
    assert.deepEqual(errors, []);
    await page.context().close();
  });
}

test("the device's own keyboard: input events only, no key presses", async () => {
  const { page, errors } = await touchPage(DEVICES[0].viewport);
  await page.evaluate(() => {
    window.keydowns = 0;
    addEventListener("keydown", () => window.keydowns++, true);
  });
  await tap(page, 60, 50);
  await waitFor(page, "input panel", inputPanel);
  await tap(page, 200, 140);  // a tap on the canvas while a number is read brings up the keyboard
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
  const input = (type, data = null) => page.evaluate(([inputType, text]) => {
    const field = document.getElementById("typing");
    const init = { inputType, data: text, bubbles: true };
    // Some keyboards cancel nothing and only report what changed.
    field.dispatchEvent(new InputEvent("input", init));
  }, [type, data]);
  await page.keyboard.insertText("9");
  await input("deleteContentBackward");
  for (const value of VALUES) {
    await page.keyboard.insertText(value);
    await input("insertLineBreak");
  }
  await waitFor(page, "empty bands", emptyBands);
  await tap(page, 60, 90);
  await waitFor(page, "the plotted waves", plotted);
  assert.equal(await page.evaluate(() => window.keydowns), 0, "nothing came as a key press");
  assert.equal(await page.evaluate(() => document.getElementById("typing").value), "", "the field keeps nothing");
  assert.deepEqual(errors, []);
  await page.context().close();
});

// Several lines pasted at once into the device keyboard's field: each line answers the
// prompts in turn (before, all after the first line was lost), also when the paste is
// longer than one hand-over of the page's events to the program.
test("a pasted multi-line answer fills every prompt", async () => {
  const pastes = ["10 1 0\n20 0 0\n", "10\n1\n0\n20\n0\n0\n", `10 1 0${" ".repeat(600)}\n20\t0 0\n`];
  for (const paste of pastes) {
    const { page, errors } = await touchPage(DEVICES[0].viewport);
    await tap(page, 60, 50);
    await waitFor(page, "input panel", inputPanel);
    await tap(page, 200, 140);
    assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
    await page.evaluate(text => {
      const field = document.getElementById("typing");
      field.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", data: text, bubbles: true }));
    }, paste);
    await waitFor(page, `empty bands after pasting ${JSON.stringify(paste.slice(0, 20))}`, emptyBands);
    await tap(page, 60, 90);
    await waitFor(page, "the plotted waves", plotted);
    assert.deepEqual(errors, []);
    await page.context().close();
  }
});

test("a long plot stopped by the keypad's Esc", async () => {
  const { page } = await touchPage(DEVICES[1].viewport);
  await tap(page, 60, 50);
  await waitFor(page, "input panel", inputPanel);
  await tapValues(page, ["10", "1e9", "0", "20", "1", "0"]);
  await waitFor(page, "empty bands", emptyBands);
  await throttle(page, 40);
  await tap(page, 60, 90);
  await key(page, "Escape").waitFor({ state: "visible" });
  assert.ok(await key(page, "7").isHidden(), "only Esc while the plot runs");
  await page.waitForTimeout(500);
  assert.ok(await key(page, "Escape").isVisible(), "the plot still runs");
  await key(page, "Escape").tap();
  await keypad(page).waitFor({ state: "hidden", timeout: 5000 });
  await throttle(page, 1);
  await tap(page, 60, 50);  // the menu answers again
  await waitFor(page, "input panel", inputPanel);
  await page.context().close();
});

test("a press and its release in the same moment are a click", async () => {
  const { page } = await touchPage(DEVICES[0].viewport);
  const point = await pagePoint(page, 60, 50);
  // Both arrive before the program looks again, as a tap of a few milliseconds does.
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById("screen");
    const init = { clientX: x, clientY: y, pointerId: 7, pointerType: "touch", isPrimary: true, bubbles: true };
    canvas.dispatchEvent(new PointerEvent("pointerdown", { ...init, button: 0, buttons: 1 }));
    canvas.dispatchEvent(new PointerEvent("pointerup", { ...init, button: 0, buttons: 0 }));
  }, point);
  await waitFor(page, "input panel", inputPanel);
  await page.context().close();
});

test("a drag over the canvas neither scrolls nor zooms the page", async () => {
  const { page } = await touchPage(DEVICES[0].viewport);
  await page.evaluate(() => Object.assign(document.body.style, { height: "auto", paddingBottom: "200vh" }));
  const cdp = await page.context().newCDPSession(page);
  const drag = async (from, to) => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
    for (let i = 1; i <= 10; i++) {
      const point = { x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point] });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(300);
    return page.evaluate(() => ({ scroll: scrollY, zoom: visualViewport.scale }));
  };
  const canvas = await page.locator("#screen").boundingBox();
  const middle = { x: canvas.x + canvas.width / 2, y: canvas.y + canvas.height * 0.8 };
  assert.deepEqual(await drag(middle, { x: middle.x, y: middle.y - 150 }), { scroll: 0, zoom: 1 }, "over the canvas");
  const below = { x: middle.x, y: canvas.y + canvas.height + 300 };
  const outside = await drag(below, { x: below.x, y: below.y - 150 });
  assert.ok(outside.scroll > 0, "the same drag below the canvas scrolls the page");
  await page.context().close();
});

// Positions the program is given for presses, moves and releases, at the canvas's own
// pixels however the page has placed it; a pointer outside keeps the last inside place.
test("positions are the canvas's own, and outside it the last inside one", async () => {
  const { page } = await desktopPage();
  await spyOnInput(page);
  const move = async (x, y) => { const p = await pagePoint(page, x, y); await page.mouse.move(p.x, p.y); };
  const box = await page.locator("#screen").boundingBox();
  await move(201, 400);
  await page.mouse.down();
  await page.mouse.up();  // released where it was pressed
  await move(300, 300);
  await page.mouse.down();
  await page.mouse.move(box.x - 30, box.y - 10);  // past the top-left corner, held
  await page.waitForTimeout(300);
  assert.ok(await page.locator("#ended").isHidden(), "a drag out of the canvas does not reach the close box");
  await page.mouse.move(box.x + box.width + 40, box.y + box.height / 2);
  await page.mouse.up();  // released outside
  await page.waitForTimeout(200);
  const buttons = (await page.evaluate(() => window.takenInput)).filter(r => r[0] === 1).map(r => r.slice(1));
  assert.deepEqual(buttons, [[201, 400, 0, 1], [201, 400, 0, 0], [300, 300, 0, 1], [300, 300, 0, 0]]);
  const moves = (await page.evaluate(() => window.takenInput)).filter(r => r[0] === 0).map(r => r.slice(1, 3));
  for (const [x, y] of moves) assert.ok(x >= 0 && x < 640 && y >= 0 && y < 480, `move to (${x}, ${y}) inside`);
  assert.deepEqual(moves.at(-1), [300, 300]);
  assert.ok(await page.locator("#ended").isHidden());
  await click(page, 60, 50);  // the program still answers
  await waitFor(page, "input panel", inputPanel);
  await page.close();
});

// A press beside the picture is no press, even where the canvas still hears it: a
// pointer it holds (another button pressed on the close box, then the left one in the
// bar) or a press that reaches it from beyond its edge. Before, each was a click on
// the close box.
test("a press beside the picture is no click on it", async () => {
  const { page } = await desktopPage();
  await spyOnInput(page);
  const box = await page.locator("#screen").boundingBox();
  const corner = await pagePoint(page, 5, 5);
  await page.mouse.move(corner.x, corner.y);
  await page.mouse.down({ button: "right" });
  await page.mouse.move(box.x - 30, box.y + 5);  // the bar left of the close box
  await page.mouse.down({ button: "left" });
  await page.mouse.up({ button: "right" });
  await page.waitForTimeout(300);
  await page.mouse.up({ button: "left" });
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById("screen");
    const init = { clientX: x, clientY: y, pointerId: 9, pointerType: "mouse", isPrimary: true, bubbles: true };
    canvas.dispatchEvent(new PointerEvent("pointerdown", { ...init, button: 0, buttons: 1 }));
    canvas.dispatchEvent(new PointerEvent("pointerup", { ...init, button: 0, buttons: 0 }));
  }, { x: box.x - 1, y: box.y + 5 });
  await page.waitForTimeout(300);
  assert.ok(await page.locator("#ended").isHidden(), "the program goes on");
  const buttons = (await page.evaluate(() => window.takenInput)).filter(r => r[0] === 1).map(r => r.slice(1));
  assert.deepEqual(buttons, [[5, 5, 1, 1], [5, 5, 1, 0]], "only the right button's press on the picture and its release");
  await click(page, 60, 50);
  await waitFor(page, "input panel", inputPanel);
  await page.close();
});

test("a flood of 200 000 moves and key presses during a long plot", async () => {
  const { page, errors } = await desktopPage();
  await click(page, 60, 50);
  await waitFor(page, "input panel", inputPanel);
  assert.ok(await keypad(page).isHidden(), "no keypad with a mouse");
  for (const value of ["10", "1e9", "0", "20", "1", "0"]) {
    await page.keyboard.type(value);
    await page.keyboard.press("Enter");
  }
  await waitFor(page, "empty bands", emptyBands);
  await throttle(page, 10);
  await click(page, 60, 90);
  await page.waitForTimeout(300);
  // Half in one burst, half spread over many of the program's looks at its input.
  const flood = (count, burst) => page.evaluate(async ([total, burstSize]) => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    for (let sent = 0; sent < total;) {
      for (let i = 0; i < burstSize && sent < total; i++, sent++) {
        const init = { clientX: box.left + (sent % 600) + 20, clientY: box.top + 300, isPrimary: true, pointerId: 1 };
        canvas.dispatchEvent(new PointerEvent("pointermove", init));
        canvas.dispatchEvent(new MouseEvent("mousemove", init));  // a mouse sends both
        dispatchEvent(new KeyboardEvent("keydown", { key: sent % 2 ? "7" : "ArrowLeft" }));
      }
      await new Promise(resolve => setTimeout(resolve, 0));
    }
  }, [count, burst]);
  await flood(100000, 100000);
  await flood(100000, 500);
  await page.keyboard.press("Escape");
  await click(page, 10, 10);  // answered only once the plot has stopped
  await page.locator("#ended").waitFor({ state: "visible", timeout: 10000 });
  assert.deepEqual(errors, []);
  await page.close();
});

// Keys the program's menu answers reach it as named keys, the browser's own use of
// them held back; the keys the page itself answers (F10 to F12) never reach it.
test("command keys reach the program, page keys do not", async () => {
  const { page } = await desktopPage();
  await spyOnInput(page);
  await page.evaluate(() => {
    window.held = {};
    addEventListener("keydown", e => { window.held[e.key] = e.defaultPrevented; });
  });
  const cases = [
    ["Tab", [3, 0]], ["Shift+Tab", [3, 1]], ["ArrowLeft", [4, 0]], ["Shift+ArrowRight", [5, 1]],
    ["ArrowUp", [6, 0]], ["ArrowDown", [7, 0]], ["F5", [8, 0]], ["F6", [9, 0]], ["Shift+F7", [10, 1]],
  ];
  for (const [press] of cases) await page.keyboard.press(press);
  for (const press of ["F10", "F11", "F12"]) await page.keyboard.press(press);
  await page.waitForTimeout(200);
  const keys = (await page.evaluate(() => window.takenInput)).filter(r => r[0] === 2).map(r => r.slice(1, 3));
  assert.deepEqual(keys, cases.map(c => c[1]));
  const held = await page.evaluate(() => window.held);
  for (const name of ["Tab", "ArrowLeft", "F5", "F7"]) assert.equal(held[name], true, `${name} held back`);
  await page.close();
});

// With the page's queue full, a button change is kept or dropped with its partner, so
// that no button is left held down; the queue holds no more than its bound.
test("a full queue keeps or drops a click whole", async () => {
  const { page } = await desktopPage();
  await spyOnInput(page);
  const cases = [
    { name: "pressed before the flood, released after it", pressAfter: false, expected: [[1], [0]] },
    { name: "pressed and released after the flood", pressAfter: true, expected: [] },
  ];
  const point = await pagePoint(page, 300, 300);
  for (const { name, pressAfter, expected } of cases) {
    await page.evaluate(() => { window.takenInput = []; });
    const waiting = await page.evaluate(({ x, y, pressAfter }) => {
      const canvas = document.getElementById("screen");
      const init = { clientX: x, clientY: y, pointerId: 1, pointerType: "mouse", isPrimary: true, button: 0 };
      const press = () => canvas.dispatchEvent(new PointerEvent("pointerdown", { ...init, buttons: 1 }));
      if (!pressAfter) press();
      for (let i = 0; i < 10000; i++) dispatchEvent(new KeyboardEvent("keydown", { key: "7" }));
      if (pressAfter) press();
      canvas.dispatchEvent(new PointerEvent("pointerup", { ...init, buttons: 0 }));
      return Module.inputWaiting();
    }, { ...point, pressAfter });
    assert.ok(waiting <= 4097, `${name}: ${waiting} waiting`);
    await page.waitForFunction(() => Module.inputWaiting() === 0);
    const buttons = (await page.evaluate(() => window.takenInput)).filter(r => r[0] === 1).map(r => [r[4]]);
    assert.deepEqual(buttons, expected, name);
  }
  await page.close();
});
