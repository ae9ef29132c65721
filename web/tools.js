// SPDX-License-Identifier: MIT
// The page's tools for teachers (the program started from the values in the address is
// arguments.js): a link that reopens the screen shown, the screen saved as a PNG
// (button or F12), the projector palette and the language, which opens the page anew
// on the same screen.
"use strict";
(() => {
  const WIDTH = 640, HEIGHT = 480;
  const query = new URLSearchParams(location.search);
  // Each control's label, its short form for narrow pages, and its key.
  const texts = window.vertamoLanguage.texts;
  const keys = { fullscreen: "F11", whole: "F10", projector: "F2", save: "F12" };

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
  // the same screen: the steps the program reports since its bands were last cleared
  // (values, plot, changes plotted or not yet), which the page takes back in order.
  function linkToCurrent() {
    if (!ask("_vertamo_valori")) return null;
    const q = new URLSearchParams();
    const list = values => values.map(written).join(",");
    for (const [name, values] of Module.linkSteps) q.append(name, values ? list(values) : "1");
    if (query.has("lang")) q.set("lang", query.get("lang"));
    const widened = window.vertamoLesson?.window ?? 1;
    if (widened !== 1) q.set("window", String(widened));
    if (window.vertamoLesson?.sum && Module.linkSteps.length > 0) q.set("sum", "1");
    if (document.getElementById("projector").getAttribute("aria-pressed") === "true") q.set("palette", "proiettore");
    const search = String(q);
    return `${location.origin}${location.pathname}${search ? "?" : ""}${search}`;
  }

  // What the tools did: said to screen readers, in the tool bar's status and, in
  // fullscreen, where the tool bar is hidden, over the top of the picture. The notice is
  // an element of its own above the canvas, never in its pixels, so a picture saved
  // later never shows it.
  const NOTICE_MS = 4000;
  const status = document.getElementById("status");
  const notice = document.createElement("div");
  notice.id = "notice";
  notice.hidden = true;
  notice.setAttribute("aria-hidden", "true");
  document.getElementById("screen").after(notice);
  const noticeStyle = document.createElement("style");
  noticeStyle.textContent = `
    #notice { position: fixed; transform: translateX(-50%); max-width: 100%; box-sizing: border-box;
              overflow: hidden; white-space: nowrap; background: #000; color: #fff; font-family: monospace; }
    #notice[hidden] { display: none; }`;
  document.head.append(noticeStyle);
  function showNotice(text) {
    // At the picture's whole scale, as the desktop draws its notice: a 16 px line 4 px
    // inside a black box, 4 px below the picture's top edge.
    const box = document.getElementById("screen").getBoundingClientRect();
    const scale = Math.max(1, Math.floor(box.width / WIDTH));
    Object.assign(notice.style, { left: `${box.left + box.width / 2}px`, top: `${box.top + 4 * scale}px`,
                                  fontSize: `${16 * scale}px`, lineHeight: `${16 * scale}px`,
                                  padding: `${4 * scale}px` });
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => { notice.hidden = true; }, NOTICE_MS);
  }
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement) notice.hidden = true;
  });
  function say(text) {
    if (window.vertamoAccess) window.vertamoAccess.say(text);
    status.replaceChildren(text);
    clearTimeout(say.timer);
    say.timer = setTimeout(() => status.replaceChildren(), NOTICE_MS);
    if (document.fullscreenElement) showNotice(text);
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

  Object.assign(window.vertamoTools, { linkToCurrent, pictureName, lastLink: null });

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
})();
