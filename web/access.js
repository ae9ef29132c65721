// SPDX-License-Identifier: MIT
// The page for screen readers: the canvas as an image named by the equations it shows,
// a polite live region that says what the program announces (prompts, answers, the
// values after a change or a nudge, a plot's start and end) and what the page's tools
// did, landmarks and a heading in the page's language, and the page's controls named.
"use strict";
(() => {
  const texts = window.vertamoLanguage.texts;
  const canvas = document.getElementById("screen");
  const region = document.getElementById("announce");
  // Kinds of announcement, in the program's order.
  const SAY = 0, DESCRIBE = 1;
  // The region keeps the latest few lines; a screen reader says each as it is added.
  const KEPT = 20;

  document.getElementById("heading").textContent = texts.heading;
  document.getElementById("program").setAttribute("aria-label", texts.program);
  document.getElementById("tools").setAttribute("aria-label", texts.tools);
  document.getElementById("skip").textContent = texts.skip;
  document.getElementById("ended-text").textContent = texts.ended;
  document.getElementById("reload-text").textContent = texts.reload;
  canvas.setAttribute("aria-label", texts.mainScreen);

  function say(text) {
    const line = document.createElement("p");
    line.textContent = text;
    region.append(line);
    while (region.childElementCount > KEPT) region.firstElementChild.remove();
  }

  Module.onAnnounce = (kind, text) => {
    if (kind === DESCRIBE) canvas.setAttribute("aria-label", `${texts.screen}. ${text}`);
    else if (kind === SAY) say(text);
    dispatchEvent(new CustomEvent("vertamo-announce", { detail: { kind, text } }));
  };

  // The page's buttons take no focus from a click or a tap, so that the keyboard stays
  // with the program; Tab from one of them goes on to the next.
  for (const button of document.querySelectorAll("#tools button"))
    button.addEventListener("mousedown", event => event.preventDefault());
  const play = texts.play;
  document.getElementById("play")?.setAttribute("aria-label", texts.listen);
  document.querySelectorAll("#play button").forEach((button, i) => {
    button.setAttribute("aria-label", `${button.textContent} ${play[i]} (${button.dataset.key})`);
    button.title = button.getAttribute("aria-label");
  });
  const keyNames = { " ": texts.space, Backspace: texts.backspace, Enter: texts.enter, Escape: texts.escape,
                     "-": texts.minus, ".": texts.point };
  for (const key of document.querySelectorAll("#keypad button"))
    if (keyNames[key.dataset.key]) key.setAttribute("aria-label", keyNames[key.dataset.key]);
  document.getElementById("typing")?.setAttribute("aria-label", texts.number);

  // The keyboard's way into the page's controls: Tab and the keys the program reads go
  // to the program, so the skip link (the first stop from the address bar) and Home (a
  // key the program ignores) take the focus to the tool bar's first control; Home there
  // gives the keyboard back to the program.
  const tools = document.getElementById("tools");
  function focusTools() {
    const first = [...tools.querySelectorAll("button, select")].find(control => control.offsetParent !== null);
    if (first) first.focus();
  }
  document.getElementById("skip").addEventListener("click", event => {
    event.preventDefault();
    focusTools();
  });
  addEventListener("keydown", event => {
    if (event.key !== "Home" || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    if (tools.contains(document.activeElement)) document.activeElement.blur();
    else focusTools();
  }, true);

  window.vertamoAccess = { say };
})();
