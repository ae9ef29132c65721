// SPDX-License-Identifier: MIT
// The page without a network: kept by its service worker after a first visit, and as
// one self-contained file opened from the file system. Both are installable or
// portable forms of the same program, so both run a whole entry and plot.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { serve, launchChromium } from "./page_server.mjs";
import { firstVisit, newWaveAndPlot } from "./page_helpers.mjs";

const pageDir = path.resolve(process.env.VERTAMO_WEB_DIR ?? "../../build-web");

test("after a first visit the page works with the network cut", async () => {
  const server = await serve(pageDir);
  const browser = await launchChromium();
  try {
    const { context, page, url } = await firstVisit(browser, server);

    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], "the manifest reads cleanly");
    // A test browser's contexts are private windows, which never install anything.
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const blocking = installabilityErrors.map(e => e.errorId).filter(id => id !== "in-incognito");
    assert.deepEqual(blocking, [], "installable");
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch("manifest.webmanifest")).json();
      return Promise.all(manifest.icons.map(icon => new Promise(resolve => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight} ${icon.sizes}`);
        image.onerror = () => resolve(`unreadable ${icon.src}`);
        image.src = icon.src;
      })));
    });
    assert.deepEqual(icons, ["192x192 192x192", "512x512 512x512"]);

    server.close();
    server.closeAllConnections();
    await context.setOffline(true);
    await page.reload();
    await newWaveAndPlot(page);
    assert.ok(await page.evaluate(() => !navigator.onLine), "the page itself saw no network");
  } finally {
    await browser.close();
    server.close();
  }
});

test("the one-file page opens from the file system", async () => {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    const requests = [];
    page.on("request", r => { if (!r.url().startsWith("data:")) requests.push(r.url()); });
    const errors = [];
    page.on("pageerror", e => errors.push(String(e)));
    const file = pathToFileURL(path.join(pageDir, "vertamo.html")).href;
    await page.goto(file);
    await newWaveAndPlot(page);
    assert.deepEqual(requests, [file], "nothing fetched beside the file itself");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
