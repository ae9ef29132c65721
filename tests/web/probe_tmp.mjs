import { serve, launchChromium } from "./page_server.mjs";
const server = await serve("../../build-web");
const browser = await launchChromium();
for (const [w, h, dpr] of [[1920,1080,1],[1024,768,1],[400,700,1],[1400,1000,1],[1000,800,2]]) {
  const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: dpr });
  const page = await context.newPage();
  page.on("console", m => console.log("console:", m.text()));
  await page.goto(`http://127.0.0.1:${server.address().port}/?values=1,2,3&draw=1`);
  await page.waitForTimeout(500);
  console.log(w, h, dpr, JSON.stringify(await page.evaluate(() => {
    const c = document.getElementById("screen"); const r = c.getBoundingClientRect();
    return [r.x, r.y, r.width, r.height, c.width, c.height, c.style.imageRendering, Module.arguments, document.getElementById("icon").href.slice(0, 30)];
  })));
  await context.close();
}
await browser.close(); server.close();
