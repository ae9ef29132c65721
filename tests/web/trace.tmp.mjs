import { serveApart, launchChromium } from "./page_server.mjs";
import path from "node:path";
import { writeFile } from "node:fs/promises";
const pageDir = path.resolve(process.argv[2] ?? "../../build-web");
const server = await serveApart(pageDir);
const browser = await launchChromium();
for (let i = 0; i < 2; i++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Tracing.start", { categories: "devtools.timeline,v8,v8.wasm,blink,disabled-by-default-devtools.timeline", transferMode: "ReturnAsStream" });
  await page.addInitScript(() => {
    window.marks = {};
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) { put.apply(this, a); window.marks.put ??= performance.now(); };
  });
  await page.goto(`http://127.0.0.1:${server.port}/`);
  await page.waitForFunction(() => window.marks.put !== undefined);
  await page.waitForTimeout(300);
  const done = new Promise(r => cdp.once("Tracing.tracingComplete", r));
  await cdp.send("Tracing.end");
  const { stream } = await done;
  let data = "";
  for (;;) { const c = await cdp.send("IO.read", { handle: stream }); data += c.data; if (c.eof) break; }
  const put = await page.evaluate(() => window.marks.put);
  const events = JSON.parse(data).traceEvents ?? JSON.parse(data);
  const nav = events.find(e => e.name === "navigationStart" || e.name === "NavigationTiming" )
  // main renderer thread: find thread of "ParseHTML"
  const parse = events.filter(e => e.name === "ParseHTML");
  const tid = parse[0]?.tid, pid = parse[0]?.pid;
  const start = events.filter(e => e.name === "navigationStart" && e.pid === pid).map(e => e.ts)[0] ?? parse[0].ts;
  const top = events.filter(e => e.pid === pid && e.tid === tid && e.ph === "X" && e.dur > 300 && (e.ts - start) / 1000 < put + 5)
    .map(e => [((e.ts - start) / 1000).toFixed(1), (e.dur / 1000).toFixed(1), e.name, JSON.stringify(e.args?.data?.url ?? e.args?.data?.functionName ?? e.args?.data?.type ?? "").slice(0, 60)]);
  console.log("run", i, "put at", put.toFixed(1));
  const keep = /^(ParseHTML|EvaluateScript|FunctionCall|FireAnimationFrame|v8.wasm|wasm|TimerFire|RunMicrotasks|v8.callFunction|ResourceReceivedData|ResourceFinish|ResourceReceiveResponse|ResourceSendRequest|UpdateLayoutTree|Layout|Paint|Commit)/;
  const all = events.filter(e => e.pid === pid && (e.ph === "X" || e.ph === "I" || e.ph === "B" || e.ph === "i") && keep.test(e.name) && (e.ts - start) / 1000 < put + 5 && (e.dur === undefined || e.dur > 200 || /wasm|Resource/.test(e.name)));
  for (const e of all) console.log("  ", ((e.ts - start) / 1000).toFixed(1), e.dur ? (e.dur / 1000).toFixed(1) : "-", e.tid === tid ? "main" : "other", e.name, JSON.stringify(e.args?.data?.url ?? e.args?.data?.functionName ?? "").slice(-40));
  await context.close();
}
await browser.close();
server.close();
