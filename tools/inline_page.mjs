// Makes the page one self-contained file: its scripts, style sheets and icon inlined,
// the program's script (with its wasm inside) in place of vertamo.js, and what only
// works over the network (the manifest, the offline keeper) left out.
//   node inline_page.mjs PAGE_DIR PROGRAM_JS OUTPUT_HTML
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const [pageDir, programJs, output] = process.argv.slice(2);
const NETWORK_ONLY = new Set(["offline.js", "sw.js"]);
const read = name => readFileSync(path.join(pageDir, name));
// Script text may not close its own element early.
const scriptText = text => text.replaceAll("</script", "<\\/script");

const html = read("index.html").toString()
  .replace(/<script src="([\w.-]+)"><\/script>\n?/g, (_, name) => {
    if (NETWORK_ONLY.has(name)) return "";
    const text = name === "vertamo.js" ? readFileSync(programJs).toString() : read(name).toString();
    return `<script>${scriptText(text)}</script>\n`;
  })
  .replace(/<link rel="stylesheet" href="([\w.-]+)">/g, (_, name) => `<style>${read(name)}</style>`)
  .replace(/<link rel="manifest" href="[\w.-]+">\n?/g, "")
  .replace(/<link rel="icon"( id="\w+")? href="([\w.-]+\.png)">/g,
           (_, id = "", name) => `<link rel="icon"${id} href="data:image/png;base64,${read(name).toString("base64")}">`);
writeFileSync(output, html);
