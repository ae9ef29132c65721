// SPDX-License-Identifier: MIT
// The page's tools for teachers: the program started from the values in the address
// (?values=A1,P1,F1,A2,P2,F2&draw=1&then=...&lang=en&window=20, passed to it as its
// arguments), a link to the current values, the screen saved as a PNG (button or F12),
// the projector palette and the language, which opens the page anew on the same values.
"use strict";
(() => {
  const WIDTH = 640, HEIGHT = 480;
  const query = new URLSearchParams(location.search);
  // Each control's label, its short form for narrow pages, and its key.
  const texts = window.vertamoLanguage.texts;
  const keys = { fullscreen: "F11", whole: "F10", projector: "F2", save: "F12" };

  // The program's arguments for an address's query string.
  function argumentsOf(search) {
    const q = new URLSearchParams(search);
    const args = [];
    if (q.has("values")) args.push("--values", q.get("values"));
    if (q.has("draw") && q.get("draw") !== "0") args.push("--draw");
    for (const change of q.getAll("then")) args.push("--then", change);
    if (q.has("lang")) args.push("--lang", q.get("lang"));
    if (q.has("window")) args.push("--window", q.get("window"));
    if (q.has("palette")) args.push("--palette", q.get("palette"));
    return args;
  }

  // A value as the program's number reader takes it back unchanged.
  const written = v => (Object.is(v, -0) ? "-0" : String(v));

  // Calls one of the program's own functions; false once it has ended or before it runs.
  function ask(name) {
    if (document.body.classList.contains("ended") || typeof Module[name] !== "function") return false;
    try {
      Module[name]();
      return true;
    } catch {
      return false;
    }
  }

  // The address that opens the page on the current values, plotted; after a change, on
  // the values before it, plotted and then changed to the current ones.
  function linkToCurrent() {
    if (!ask("_vertamo_valori")) return null;
    const q = new URLSearchParams();
    const list = values => values.map(written).join(",");
    q.set("values", list(Module.previousValues ?? Module.currentValues));
    q.set("draw", "1");
    if (Module.previousValues) q.set("then", list(Module.currentValues));
    if (query.has("lang")) q.set("lang", query.get("lang"));
    const widened = window.vertamoLesson?.window ?? 1;
    if (widened !== 1) q.set("window", String(widened));
    if (document.getElementById("projector").getAttribute("aria-pressed") === "true") q.set("palette", "proiettore");
    return `${location.origin}${location.pathname}?${q}`;
  }

  const status = document.getElementById("status");
  function say(text) {
    if (window.vertamoAccess) window.vertamoAccess.say(text);
    status.replaceChildren(text);
    clearTimeout(say.timer);
    say.timer = setTimeout(() => status.replaceChildren(), 4000);
  }

  async function copyLink() {
    const link = linkToCurrent();
    if (link === null) return;
    window.vertamoTools.lastLink = link;
    try {
      await navigator.clipboard.writeText(link);
      say(texts.copied);
    } catch {
      // No clipboard here: the link is shown, selected, for the user to copy.
      const field = document.createElement("input");
      field.readOnly = true;
      field.value = link;
      clearTimeout(say.timer);
      status.replaceChildren(texts.copyThis + " ", field);
      field.select();
    }
  }

  const two = n => String(n).padStart(2, "0");
  function pictureName(when) {
    return `vertamo-${when.getFullYear()}${two(when.getMonth() + 1)}${two(when.getDate())}-` +
           `${two(when.getHours())}${two(when.getMinutes())}${two(when.getSeconds())}.png`;
  }

  // Downloads the screen as it is now: its 640 x 480 pixels through the palette.
  function savePicture() {
    if (!ask("_vertamo_picture")) return;
    const picture = document.createElement("canvas");
    picture.width = WIDTH;
    picture.height = HEIGHT;
    picture.getContext("2d").putImageData(Module.picture, 0, 0);
    const name = pictureName(new Date());
    picture.toBlob(blob => {
      const address = URL.createObjectURL(blob);
      const anchor = document.createElement("a");
      anchor.href = address;
      anchor.download = name;
      anchor.click();
      setTimeout(() => URL.revokeObjectURL(address), 10000);
      say(`${texts.saved} ${name}`);
    }, "image/png");
  }

  window.vertamoTools = { argumentsOf, linkToCurrent, pictureName, lastLink: null };

  // The language: the page opens anew in it, on the screen it shows now.
  const language = document.getElementById("language");
  language.setAttribute("aria-label", texts.language);
  for (const code of window.vertamoLanguage.languages) {
    const option = document.createElement("option");
    option.value = code;
    option.lang = code;
    option.textContent = code.toUpperCase();
    option.title = window.vertamoLanguage.names[code];
    option.selected = code === window.vertamoLanguage.lang;
    language.append(option);
  }
  language.addEventListener("change", () => {
    const link = linkToCurrent();
    const next = new URL(link !== null && Module.valuesGiven ? link : location.href);
    next.searchParams.set("lang", language.value);
    location.assign(next);
  });

  // The projector palette is the program's (F2): the control hands it that key and
  // shows which palette is in use.
  const projector = document.getElementById("projector");
  projector.setAttribute("aria-pressed", String(query.get("palette") === "proiettore"));
  const pressProjector = () => dispatchEvent(new KeyboardEvent("keydown", { key: "F2", code: "F2" }));
  projector.addEventListener("mousedown", event => event.preventDefault());
  addEventListener("keydown", event => {
    if (event.key !== "F2" || event.repeat || event.ctrlKey || event.altKey || event.metaKey) return;
    projector.setAttribute("aria-pressed", String(projector.getAttribute("aria-pressed") !== "true"));
  }, true);

  for (const [id, action] of [["fullscreen"], ["whole"], ["projector", pressProjector], ["link", copyLink],
                              ["save", savePicture]]) {
    const button = document.getElementById(id);
    const [long, short] = texts[id];
    const label = document.createElement("span"), brief = document.createElement("span");
    label.className = "long";
    label.textContent = keys[id] ? `${long} (${keys[id]})` : long;
    brief.className = "short";
    brief.textContent = short;
    button.replaceChildren(label, brief);
    button.title = label.textContent;
    if (action) button.addEventListener("click", action);
  }
  addEventListener("keydown", event => {
    if (event.key !== "F12" || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    event.stopPropagation();
    if (!event.repeat) savePicture();
  }, true);

  // The program takes the address's values as its arguments; when it ends on an error
  // (a malformed list), the page shows the program's message.
  Module.arguments = argumentsOf(location.search);
  let lastError = "";
  const printErr = Module.printErr;
  Module.printErr = text => {
    lastError = text;
    if (printErr) printErr(text);
  };
  const onExit = Module.onExit;
  Module.onExit = code => {
    if (code !== 0 && lastError) {
      const line = document.createElement("p");
      line.className = "error";
      line.textContent = `${texts.error} ${lastError}`;
      document.getElementById("ended").prepend(line);
    }
    if (onExit) onExit(code);
  };
})();
