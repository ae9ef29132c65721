// SPDX-License-Identifier: MIT
// The page's controls for a lesson: the time window (F9 and Shift+F9), measuring on the
// plot (F8) and the sum in numbers (F4). Each hands the program its key; the program
// tells the page its state (Module.onTools), which the controls then show.
"use strict";
(() => {
  // Each control's label, and its short form for pages narrower than the whole tool bar,
  // in the page's language (lang.js).
  const page = window.vertamoLanguage.texts;
  const texts = { window: page.lessonWindow, measure: page.measure, sum: page.sum, group: page.lesson };
  const labelled = (element, [long, short], key, named = element) => {
    const label = document.createElement("span"), brief = document.createElement("span");
    label.className = "full";
    label.textContent = `${long} (${key})`;
    brief.className = "brief";
    brief.textContent = short;
    element.prepend(label, brief);
    element.title = label.textContent;
    named.setAttribute("aria-label", label.textContent);
  };
  const WINDOWS = [1, 2, 5, 10, 20, 50, 100];
  const state = { window: 1, measure: false, sum: false };

  const press = (key, shift = false) => dispatchEvent(new KeyboardEvent("keydown", { key, code: key, shiftKey: shift }));
  // The keyboard stays with the program: Enter at a prompt must not press a control.
  const keepFocus = element => element.addEventListener("mousedown", event => event.preventDefault());

  const group = document.createElement("div");
  group.id = "lesson";
  group.setAttribute("role", "group");
  group.setAttribute("aria-label", texts.group);

  const windowLabel = document.createElement("label");
  const windowChoice = document.createElement("select");
  windowChoice.id = "window";
  for (const n of WINDOWS) windowChoice.append(new Option(`\u00D7${n}`, String(n)));
  windowLabel.append(windowChoice);
  labelled(windowLabel, texts.window, "F9", windowChoice);
  windowChoice.addEventListener("change", () => {
    const steps = WINDOWS.indexOf(Number(windowChoice.value)) - WINDOWS.indexOf(state.window);
    for (let i = 0; i < Math.abs(steps); i++) press("F9", steps < 0);
    windowChoice.blur();
  });

  const toggles = {};
  for (const [id, key] of [["measure", "F8"], ["sum", "F4"]]) {
    const button = document.createElement("button");
    button.type = "button";
    button.id = id;
    labelled(button, texts[id], key);
    button.setAttribute("aria-pressed", "false");
    keepFocus(button);
    button.addEventListener("click", () => press(key));
    toggles[id] = button;
  }
  group.append(windowLabel, toggles.measure, toggles.sum);
  const style = document.createElement("style");
  style.textContent = `
    #lesson { display: inline-flex; gap: inherit; align-items: center; }
    #lesson label { display: inline-flex; gap: 4px; align-items: center; }
    #lesson select { font: inherit; }
    #lesson .brief { display: none; }
    @media (max-width: 1599px) { #lesson .full { display: none; } #lesson .brief { display: inline; } }
    body.ended #lesson { display: none; }`;
  document.head.append(style);
  // The tool bar holds the group beside the sound controls where it has the room for it;
  // on narrower pages the keys do the same.
  const room = matchMedia("(min-width: 1100px)");
  const place = () => {
    if (!room.matches) group.remove();
    else if (group.isConnected) return;
    else if (document.getElementById("play")) document.getElementById("play").after(group);
    else document.getElementById("tools").prepend(group);
  };
  room.addEventListener("change", place);
  place();

  const onTools = Module.onTools;
  Module.onTools = now => {
    Object.assign(state, now);
    windowChoice.value = String(state.window);
    toggles.measure.setAttribute("aria-pressed", String(state.measure));
    toggles.sum.setAttribute("aria-pressed", String(state.sum));
    if (onTools) onTools(now);
  };
  window.vertamoLesson = state;
})();
