// Prints the web page's size figures (wasm and JavaScript, raw and gzipped) and its
// time from navigation to the first drawn main screen, in Debian's chromium.
//   node measure_page.mjs [PAGE_DIR]
import { readFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, launchChromium } from "./page_server.mjs";

const pageDir = path.resolve(process.argv[2] ?? "../../build-web");

const inputFiles = ["input.js", "input.css", "offline.js"];
for (const name of ["vertamo.wasm", "vertamo.js", "index.html", ...inputFiles]) {
  const body = await readFile(path.join(pageDir, name));
  console.log(`${name.padEnd(14)} ${(body.length / 1024).toFixed(1).padStart(7)} KiB raw ${(gzipSync(body, { level: 9 }).length / 1024).toFixed(1).padStart(7)} KiB gzipped`);
}

const server = await serve(pageDir);
const browser = await launchChromium();
const times = [];
for (let run = 0; run < 5; run++) {
  const page = await browser.newPage();
  // Watches every frame from the start for the emblem's bright green: the main screen.
  await page.addInitScript(() => {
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
  times.push(await page.evaluate(() => window.firstScreenMs));
  await page.close();
}
times.sort((a, b) => a - b);
console.log(`time to the first drawn main screen: ${times[2].toFixed(0)} ms (median of 5, from navigation start)`);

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
await browser.close();
server.close();
