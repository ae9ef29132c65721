// SPDX-License-Identifier: MIT
// Writes the page's HTML from web/index.html with the page's own scripts and style
// sheets inlined, so that the page starts on three requests: the HTML, vertamo.js and
// the wasm.
//   node inline_page.mjs WEB_DIR OUTPUT_HTML
// Given the program's single-file script and the folder of the built icons, it writes
// the page as one self-contained file instead: that script in place of vertamo.js, the
// icon inlined, and what only works over the network (the wasm preload, the manifest,
// the offline keeper) left out.
//   node inline_page.mjs WEB_DIR OUTPUT_HTML PROGRAM_JS ICON_DIR
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const [webDir, output, programJs, iconDir] = process.argv.slice(2);
const single = programJs !== undefined;
const NETWORK_ONLY = new Set(["offline.js", "sw.js"]);
const read = name => readFileSync(path.join(webDir, name));
// Script text may not close its own element early.
const scriptText = text => text.replaceAll("</script", "<\\/script");

let html = read("index.html").toString()
  .replace(/<script src="([\w.-]+)"><\/script>\n?/g, (element, name) => {
    if (name === "vertamo.js") return single ? `<script>${scriptText(readFileSync(programJs).toString())}</script>\n` : element;
    if (single && NETWORK_ONLY.has(name)) return "";
    return `<script>${scriptText(read(name).toString())}</script>\n`;
  })
  .replace(/<link rel="stylesheet" href="([\w.-]+)">/g, (_, name) => `<style>${read(name)}</style>`);
if (single) {
  html = html
    .replace(/<link rel="(?:manifest|preload)" [^>]*>\n?/g, "")
    .replace(/<link rel="icon"( id="\w+")? href="([\w.-]+\.png)">/g, (_, id = "", name) =>
      `<link rel="icon"${id} href="data:image/png;base64,${readFileSync(path.join(iconDir, name)).toString("base64")}">`);
}
writeFileSync(output, html);
