// SPDX-License-Identifier: MIT
// Prints the web page's size figures (wasm and JavaScript, raw and gzipped), its time
// from navigation to the first drawn main screen, its idle cost and its plots' times
// and frames, in Debian's chromium.
//   node measure_page.mjs [PAGE_DIR]
import { readFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";

const pageDir = path.resolve(process.argv[2] ?? "../../build-web");

// The page's own scripts and style sheets that its HTML loads as files, if any.
const html = (await readFile(path.join(pageDir, "index.html"))).toString();
const pageFiles = [...html.matchAll(/(?:src|href)="([\w.-]+\.(?:js|css))"/g)].map(m => m[1]).filter(name => !/^vertamo\.([0-9a-f]{16}\.)?js$/.test(name));
for (const name of ["vertamo.wasm", "vertamo.js", "index.html", ...pageFiles]) {
  const body = await readFile(path.join(pageDir, name)).catch(() => null);
  if (body === null) continue;
  console.log(`${name.padEnd(14)} ${(body.length / 1024).toFixed(1).padStart(7)} KiB raw ${(gzipSync(body, { level: 9 }).length / 1024).toFixed(1).padStart(7)} KiB gzipped`);
}

const server = await serve(pageDir);
const browser = await launchChromium();
const times = [];
for (let run = 0; run < 5; run++) {
  const page = await browser.newPage();
  // Watches every frame from the start for the emblem's bright green: the main screen;
  // and every put on the canvas, for when the main screen was put there.
  await page.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      const pixel = this.canvas.id === "screen" && window.firstPutMs === undefined && this.getImageData(634, 17, 1, 1).data;
      if (pixel && pixel[1] === 255 && pixel[0] === 0) window.firstPutMs = performance.now();
    };
    const look = () => {
      const canvas = document.getElementById("screen");
      const pixel = canvas && canvas.getContext("2d").getImageData(634, 17, 1, 1).data;
      if (pixel && pixel[1] === 255 && pixel[0] === 0) window.firstScreenMs = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.firstScreenMs !== undefined, null, { timeout: 20000 });
  times.push(await page.evaluate(() => [window.firstScreenMs, window.firstPutMs]));
  await page.close();
}
const median = list => list.sort((a, b) => a - b)[2];
console.log(`time to the first drawn main screen: ${median(times.map(t => t[0])).toFixed(0)} ms (median of 5, from navigation start)`);
console.log(`time to the main screen put on the canvas: ${median(times.map(t => t[1])).toFixed(0)} ms (median of 5)`);

// Idle cost: the page's main-thread task time over 5 s of the menu loop waiting.
const page = await browser.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForTimeout(1000);
const cdp = await page.context().newCDPSession(page);
await cdp.send("Performance.enable");
const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find(m => m.name === "TaskDuration").value;
const before = await busy();
await page.waitForTimeout(5000);
console.log(`idle main-thread share: ${((100 * (await busy() - before)) / 5).toFixed(2)} % of one core`);
await page.close();

// Plots: time from the click on DISEGNA ONDA to the last frame put on the canvas, and
// how many frames and pixels the page put meanwhile (median of 3 runs each).
const click = async (target, x, y) => {
  const box = await target.locator("#screen").boundingBox();
  await target.mouse.move(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
  await target.mouse.down();
  await target.waitForTimeout(50);
  await target.mouse.up();
};
for (const sum of [2500, 100000]) {
  const runs = [];
  for (let run = 0; run < 3; run++) {
    const plot = await browser.newPage();
    await plot.addInitScript(() => {
      window.puts = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (data, x, y, ...area) {
        window.puts.push([performance.now(), area.length === 4 ? area[2] * area[3] : data.width * data.height]);
        return put.call(this, data, x, y, ...area);
      };
      addEventListener("pointerdown", () => { window.clickMs = performance.now(); }, true);
    });
    await plot.goto(`http://127.0.0.1:${server.address().port}/`);
    await plot.waitForTimeout(500);
    await click(plot, 60, 50);  // NUOVA ONDA
    await plot.waitForTimeout(300);
    for (const value of ["10", String(sum / 2), "0", "20", String(sum / 2), "0"]) {
      await plot.keyboard.type(value);
      await plot.keyboard.press("Enter");
    }
    await plot.waitForTimeout(500);
    await click(plot, 60, 90);  // DISEGNA ONDA
    await plot.waitForFunction(() => window.puts.length > 0 && performance.now() - window.puts.at(-1)[0] > 1500,
                               null, { timeout: 120000, polling: 200 });
    runs.push(await plot.evaluate(() => {
      const during = window.puts.filter(([when]) => when >= window.clickMs);
      const ms = during.at(-1)[0] - window.clickMs;
      return { ms, frames: during.length, pixels: during.reduce((n, [, area]) => n + area, 0) / during.length };
    }));
    await plot.close();
  }
  runs.sort((a, b) => a.ms - b.ms);
  const { ms, frames, pixels } = runs[1];
  console.log(`plot of sum ${sum}: ${ms.toFixed(0)} ms (min ${runs[0].ms.toFixed(0)}, max ${runs[2].ms.toFixed(0)}), ` +
              `${frames} frames put, ${(frames / (ms / 1000)).toFixed(0)} a second, ${pixels.toFixed(0)} pixels each`);
}
await browser.close();
server.close();
