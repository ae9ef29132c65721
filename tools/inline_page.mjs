// SPDX-License-Identifier: MIT
// Writes the page's HTML from web/index.html with the page's own scripts and style
// sheets inlined, so that the page starts on three requests: the HTML, the program's
// script and its wasm. Scripts marked data-later are written as text that the page
// runs after its first screen.
//   node inline_page.mjs WEB_DIR OUTPUT_HTML
// The program's files (vertamo.js, vertamo.wasm, beside OUTPUT_HTML) are copied under
// names that carry a hash of their content, vertamo.HASH.js and vertamo.HASH.wasm, and
// the page names those: a new build is new names, which no cache can answer with an
// old file. Copies of earlier builds are removed. The offline keeper (sw.js) is written
// beside them with the list of the page's files and the build's version, a hash of them
// all, so that each build keeps its files in a cache of its own; page-files.txt lists
// the page's files, that worker included.
// Given the program's single-file script and the folder of the built icons, it writes
// the page as one self-contained file instead: that script in place of vertamo.js, the
// icon inlined, and what only works over the network (the wasm preload, the manifest,
// the offline keeper) left out.
//   node inline_page.mjs WEB_DIR OUTPUT_HTML PROGRAM_JS ICON_DIR
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, unlinkSync, writeFileSync } from "node:fs";
import path from "node:path";

const [webDir, output, programJs, iconDir] = process.argv.slice(2);
const single = programJs !== undefined;
const NETWORK_ONLY = new Set(["offline.js", "sw.js"]);
const KEPT = ["manifest.webmanifest", "icon-192.png", "icon-512.png"];
const COMPILE_ALL = "//# allFunctionsCalledOnLoad";
const read = name => readFileSync(path.join(webDir, name));
// Script text may not close its own element early.
const scriptText = text => text.replaceAll("</script", "<\\/script");
const hash = (...contents) => {
  const sum = createHash("sha256");
  for (const content of contents) sum.update(content);
  return sum.digest("hex").slice(0, 16);
};

const outputDir = path.dirname(output);
// The program's files under their versioned names, written beside the page.
const versioned = {};
if (!single) {
  for (const name of readdirSync(outputDir)) {
    if (/^vertamo\.[0-9a-f]{16}\.(js|wasm)$/.test(name)) unlinkSync(path.join(outputDir, name));
  }
  for (const name of ["vertamo.js", "vertamo.wasm"]) {
    let content = readFileSync(path.join(outputDir, name));
    // The browser compiles every function of the program's script while it streams in,
    // off the page's main thread, rather than each at its first call during the start.
    if (name === "vertamo.js") content = Buffer.concat([Buffer.from(`${COMPILE_ALL}\n`), content]);
    const extension = path.extname(name);
    versioned[name] = `vertamo.${hash(content)}${extension}`;
    writeFileSync(path.join(outputDir, versioned[name]), content);
  }
}

let html = read("index.html").toString()
  .replace(/<script src="([\w.-]+)"( data-later)?><\/script>\n?/g, (element, name, later) => {
    if (name === "vertamo.js") {
      return single ? `<script>${scriptText(readFileSync(programJs).toString())}</script>\n`
                    : `<script src="${versioned[name]}"></script>\n`;
    }
    if (single && NETWORK_ONLY.has(name)) return "";
    // A script the first screen does not need stays text until the page runs it after
    // that screen (index.html, afterFirstScreen).
    return `<script${later ? ' type="text/plain" data-later' : ""}>${scriptText(read(name).toString())}</script>\n`;
  })
  .replace(/<link rel="stylesheet" href="([\w.-]+)">/g, (_, name) => `<style>${read(name)}</style>`);
if (single) {
  html = html
    .replace(/<link rel="(?:manifest|preload)" [^>]*>\n?/g, "")
    .replace(/<link rel="icon"( id="\w+")? href="([\w.-]+\.png)">/g, (_, id = "", name) =>
      `<link rel="icon"${id} href="data:image/png;base64,${readFileSync(path.join(iconDir, name)).toString("base64")}">`);
} else {
  html = html.replace('<link rel="preload" href="vertamo.wasm"', `<link rel="preload" href="${versioned["vertamo.wasm"]}"`)
    .replace('<link rel="preload" href="vertamo.js"', `<link rel="preload" href="${versioned["vertamo.js"]}"`);
}
writeFileSync(output, html);

if (!single) {
  const files = ["index.html", versioned["vertamo.js"], versioned["vertamo.wasm"], ...KEPT];
  const version = hash(...files.map(name => readFileSync(path.join(outputDir, name))));
  const worker = read("sw.js").toString()
    .replace(/^const VERSION = .*$/m, `const VERSION = "${version}";`)
    .replace(/^const FILES = .*$/m, `const FILES = ${JSON.stringify(["./", ...files])};`);
  writeFileSync(path.join(outputDir, "sw.js"), worker);
  // The page's own files, one a line, for what deploys the page (web.sh --dist).
  writeFileSync(path.join(outputDir, "page-files.txt"), [...files, "sw.js"].join("\n") + "\n");
}
