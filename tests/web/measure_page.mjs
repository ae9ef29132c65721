// SPDX-License-Identifier: MIT
// Prints the web page's size figures (wasm and JavaScript, raw and gzipped), its time
// from navigation to the first drawn main screen against a minimal one-canvas page and
// where that time goes, its idle cost and its plots' times and frames, in Debian's
// chromium; then the page's plots against the desktop's at every sum of the bench
// table (the page's code under node, whose engine is chromium's).
//   node measure_page.mjs [--start] [PAGE_DIR [DESKTOP_BUILD_DIR]]
// With --start only the sizes and the start, first and later visits, are measured.
import { mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { execFileSync } from "node:child_process";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, serveApart, launchChromium } from "./page_server.mjs";

const startOnly = process.argv[2] === "--start";
const [pageArg, desktopArg] = process.argv.slice(startOnly ? 3 : 2);
const pageDir = path.resolve(pageArg ?? "../../build-web");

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

// The baseline: a page that draws one canvas with the same pixel, from its own HTML.
const minimalDir = await mkdtemp(path.join(tmpdir(), "vertamo-minimal-"));
await writeFile(path.join(minimalDir, "index.html"), `<!doctype html>
<html><body style="margin:0;background:#000"><canvas id="screen" width="640" height="480"></canvas>
<script>
  const c = document.getElementById("screen").getContext("2d");
  c.fillStyle = "#000"; c.fillRect(0, 0, 640, 480);
  c.fillStyle = "#00ff00"; c.fillRect(634, 17, 1, 1);
</script></body></html>`);
// Both pages from servers in threads of their own, so that the driver's traffic in this
// one does not delay the page's three answers more than the minimal page's one.
const minimalServer = await serveApart(minimalDir);
const pageServer = await serveApart(pageDir);

// Milliseconds from navigation to the first frame showing the emblem's bright green at
// (634, 17), and for the program's page when each step of its start happened: the HTML
// received, the wasm's fetch begun (from the page's head), vertamo.js and the wasm
// received, the wasm compiled, instantiated, the program's first screen put on the
// canvas.
async function firstScreen(port, context = browser) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.marks = {};
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      const pixel = this.canvas.id === "screen" && window.marks.put === undefined && this.getImageData(634, 17, 1, 1).data;
      if (pixel && pixel[1] === 255 && pixel[0] === 0) window.marks.put = performance.now();
    };
    const fetchFile = window.fetch;
    window.fetch = function (resource, ...rest) {
      if (/vertamo\.([0-9a-f]{16}\.)?wasm$/.test(String(resource))) window.marks.fetchCalled ??= performance.now();
      return fetchFile.call(this, resource, ...rest);
    };
    for (const name of ["compile", "compileStreaming"]) {
      const original = WebAssembly[name];
      WebAssembly[name] = function (...args) {
        return original.apply(this, args).then(result => {
          window.marks.compiled ??= performance.now();
          return result;
        });
      };
    }
    const Instance = WebAssembly.Instance;
    WebAssembly.Instance = new Proxy(Instance, {
      construct(target, args) {
        window.marks.instantiateCalled ??= performance.now();
        const instance = Reflect.construct(target, args);
        window.marks.instantiated ??= performance.now();
        return instance;
      },
    });
    for (const name of ["instantiate", "instantiateStreaming"]) {
      const original = WebAssembly[name];
      WebAssembly[name] = function (...args) {
        window.marks.instantiateCalled ??= performance.now();
        return original.apply(this, args).then(result => {
          window.marks.instantiated ??= performance.now();
          return result;
        });
      };
    }
    const look = () => {
      const canvas = document.getElementById("screen");
      const pixel = canvas && canvas.getContext("2d").getImageData(634, 17, 1, 1).data;
      if (pixel && pixel[1] === 255 && pixel[0] === 0) window.marks.shown = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.marks.shown !== undefined, null, { timeout: 20000 });
  const marks = await page.evaluate(() => {
    // The program's files, by their versioned names or their plain ones.
    const named = kind => e => new RegExp(`vertamo\\.([0-9a-f]{16}\\.)?${kind}$`).test(e.name);
    const resource = kind => performance.getEntriesByType("resource").find(named(kind))?.responseEnd;
    return { ...window.marks, html: performance.getEntriesByType("navigation")[0].responseEnd,
             script: resource("js"), wasm: resource("wasm"),
             wasmFetches: performance.getEntriesByType("resource").filter(named("wasm")).length };
  });
  await page.close();
  return marks;
}

const spread = list => {
  const sorted = [...list].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted.at(-1) };
};
const show = (s, digits = 2) => `${s.min.toFixed(digits)}/${s.median.toFixed(digits)}/${s.max.toFixed(digits)}`;
const pairs = 15;
const ours = [], minimal = [];
for (let run = 0; run < pairs; run++) {
  ours.push(await firstScreen(pageServer.port));
  minimal.push((await firstScreen(minimalServer.port)).shown);
}
const ratio = spread(ours.map((m, i) => m.shown / minimal[i]));
console.log(`navigation to the first drawn main screen vs a minimal one-canvas page: ${show(ratio)}x ` +
            `(min/median/max of ${pairs} pairs; ${spread(ours.map(m => m.shown)).median.toFixed(0)} ms vs ` +
            `${spread(minimal).median.toFixed(0)} ms) (target <= 1.50x) ${ratio.median <= 1.5 ? "PASS" : "FAIL"}`);
const when = (what, key) => {
  const times = ours.map(m => m[key]).filter(time => time !== undefined);
  if (times.length > 0) console.log(`  ${what.padEnd(46)} ${show(spread(times), 1)} ms`);
};
console.log("  when each step of the page's start came, from navigation (min/median/max):");
when("HTML received", "html");
when("the wasm's fetch begun", "fetchCalled");
when("vertamo.js received", "script");
when("the wasm received", "wasm");
when("the wasm compiled", "compiled");
when("its instantiation begun", "instantiateCalled");
when("instantiated", "instantiated");
when("the program's first screen put", "put");
when("that screen in a frame", "shown");
console.log(`  (the wasm fetched ${ours[0].wasmFetches} time(s))`);

// Later visits: each page's browser profile has shown it once and kept it (the page's
// offline keeper, the HTTP cache and the browser's cache of compiled wasm, which it
// writes a few seconds after a module's first run), then each start is timed again.
const visited = async port => {
  const context = await browser.newContext();
  const first = await context.newPage();
  await first.goto(`http://127.0.0.1:${port}/`);
  await first.waitForTimeout(4000);
  await first.close();
  return context;
};
const oursVisited = await visited(pageServer.port), minimalVisited = await visited(minimalServer.port);
const oursLater = [], minimalLater = [];
for (let run = 0; run < pairs; run++) {
  oursLater.push(await firstScreen(pageServer.port, oursVisited));
  minimalLater.push((await firstScreen(minimalServer.port, minimalVisited)).shown);
}
const laterRatio = spread(oursLater.map((m, i) => m.shown / minimalLater[i]));
console.log(`later visits, the same: ${show(laterRatio)}x (${spread(oursLater.map(m => m.shown)).median.toFixed(0)} ms vs ` +
            `${spread(minimalLater).median.toFixed(0)} ms; the wasm compiled at ` +
            `${spread(oursLater.map(m => m.compiled)).median.toFixed(1)} ms, the first screen put at ` +
            `${spread(oursLater.map(m => m.put)).median.toFixed(1)} ms) (target <= 1.50x) ` +
            `${laterRatio.median <= 1.5 ? "PASS" : "FAIL"}`);
await oursVisited.close();
await minimalVisited.close();
minimalServer.close();
pageServer.close();
if (startOnly) {
  await browser.close();
  server.close();
  process.exit(0);
}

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

// The page's plots against the desktop's, at every sum of the bench table: the same
// program, vertamo_plot_times, built for the desktop and for the page (run under node),
// in paired runs; its hashes say whether the plotted pixels are the same. The desktop
// also with its vector sines two lanes wide (SSE2), as wide as the page's.
const desktopDir = path.resolve(desktopArg ?? "../../build");
const plotTimes = (command, args) => {
  const rows = {};
  for (const line of execFileSync(command, args, { encoding: "utf8" }).trim().split("\n")) {
    const fields = Object.fromEntries(line.split(" ").map(f => f.split("=")));
    rows[fields.sum] = { ms: Number(fields.median_ms), hash: fields.hash };
  }
  return rows;
};
const plotPairs = 7, ratios = {}, twoLaneRatios = {}, same = {};
const desktopTimes = path.join(desktopDir, "bench", "vertamo_plot_times");
for (let run = 0; run < plotPairs; run++) {
  const desktop = plotTimes(desktopTimes, ["3"]);
  const web = plotTimes(process.execPath, ["--no-experimental-fetch", path.join(pageDir, "vertamo_plot_times.js"), "3"]);
  const twoLanes = plotTimes(desktopTimes, ["3", "sse2"]);
  for (const sum of Object.keys(desktop)) {
    (ratios[sum] ??= []).push(web[sum].ms / desktop[sum].ms);
    (twoLaneRatios[sum] ??= []).push(web[sum].ms / twoLanes[sum].ms);
    same[sum] = (same[sum] ?? true) && web[sum].hash === desktop[sum].hash && twoLanes[sum].hash === desktop[sum].hash;
  }
}
for (const [sum, list] of Object.entries(ratios)) {
  const r = spread(list);
  console.log(`page plot vs desktop, pulsation sum ${sum.padEnd(8)} ${show(r)}x (min/median/max of ${plotPairs} pairs) ` +
              `(target <= 1.50x) ${r.median <= 1.5 ? "PASS" : "FAIL"}, ${same[sum] ? "same pixels" : "PIXELS DIFFER"}; ` +
              `vs the desktop's two-lane SSE2 sines ${show(spread(twoLaneRatios[sum]))}x`);
}
