// SPDX-License-Identifier: MIT
// What the program needs from the page before it starts: its arguments from the
// address (?values=A1,P1,F1,A2,P2,F2&draw=1&then=...&change=...&lang=en&window=20),
// and, when it ends on an error (a malformed list), its message shown on the page.
"use strict";
(() => {
  // The program's arguments for an address's query string.
  function argumentsOf(search) {
    const q = new URLSearchParams(search);
    const args = [];
    if (q.has("values")) args.push("--values", q.get("values"));
    if (q.has("draw") && q.get("draw") !== "0") args.push("--draw");
    // Changes plotted (then) and not plotted yet (change), in the address's order.
    for (const [name, change] of q) if (name === "then" || name === "change") args.push(`--${name}`, change);
    if (q.has("lang")) args.push("--lang", q.get("lang"));
    if (q.has("window")) args.push("--window", q.get("window"));
    if (q.has("sum") && q.get("sum") !== "0") args.push("--sum");
    if (q.has("palette")) args.push("--palette", q.get("palette"));
    return args;
  }
  // The page's tools (tools.js) add theirs.
  window.vertamoTools = { argumentsOf };

  Module.arguments = argumentsOf(location.search);
  let lastError = "";
  const printErr = Module.printErr;
  Module.printErr = text => {
    lastError = text;
    if (printErr) printErr(text);
  };
  const onExit = Module.onExit;
  Module.onExit = code => {
    // In the page's language, which comes with its other scripts.
    const message = lastError;
    if (code !== 0 && message) {
      afterFirstScreen(() => {
        const line = document.createElement("p");
        line.className = "error";
        line.textContent = `${window.vertamoLanguage.texts.error} ${message}`;
        document.getElementById("ended").prepend(line);
      });
    }
    if (onExit) onExit(code);
  };
})();
