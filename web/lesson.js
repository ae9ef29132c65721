// SPDX-License-Identifier: MIT
// The page's controls for a lesson: the time window (F9 and Shift+F9), measuring on the
// plot (F8) and the sum in numbers (F4). Each hands the program its key; the program
// tells the page its state (Module.onTools), which the controls then show. Where the
// tool bar has no room for them, a button of the tool bar opens them in a small menu.
"use strict";
(() => {
  // Each control's label, and its short form for pages narrower than the whole tool bar,
  // in the page's language (lang.js).
  const page = window.vertamoLanguage.texts;
  const texts = { window: page.lessonWindow, measure: page.measure, sum: page.sum, group: page.lesson,
                  menu: page.lessonMenu };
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
    closeMenu();
  });

  const toggles = {};
  for (const [id, key] of [["measure", "F8"], ["sum", "F4"]]) {
    const button = document.createElement("button");
    button.type = "button";
    button.id = id;
    labelled(button, texts[id], key);
    button.setAttribute("aria-pressed", "false");
    keepFocus(button);
    button.addEventListener("click", () => {
      press(key);
      closeMenu();
    });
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
    body.ended #lesson { display: none; }
    #lessons[aria-expanded="true"] { background: #fcfcfc; }
    #lessons .narrow { display: none; }
    @media (max-width: 720px) { #lessons .wide { display: none; } #lessons .narrow { display: inline; } }
    #lesson-menu { position: fixed; z-index: 1; padding: 6px; background: #000; border: 2px solid #a8a8a8; }
    #lesson-menu[hidden] { display: none; }
    #lesson-menu #lesson { display: grid; gap: 6px; justify-items: stretch; }
    #lesson-menu #lesson .full { display: inline; }
    #lesson-menu #lesson .brief { display: none; }`;
  document.head.append(style);

  // The menu of narrower pages: its button sits in the tool bar where the group would,
  // and the menu opens above it, holding the group, until one of its controls is used,
  // the button is pressed again, Esc is pressed in it or the page is pressed elsewhere.
  const opener = document.createElement("button");
  opener.type = "button";
  opener.id = "lessons";
  const [menuLong, menuShort] = texts.menu;
  const menuLabel = document.createElement("span"), menuBrief = document.createElement("span");
  menuLabel.className = "wide";
  menuLabel.textContent = menuLong;
  menuBrief.className = "narrow";
  menuBrief.textContent = menuShort;
  opener.append(menuLabel, menuBrief);
  opener.title = texts.group;
  opener.setAttribute("aria-label", texts.group);
  opener.setAttribute("aria-expanded", "false");
  opener.setAttribute("aria-controls", "lesson-menu");
  keepFocus(opener);
  const menu = document.createElement("div");
  menu.id = "lesson-menu";
  menu.hidden = true;
  function openMenu(byKeyboard) {
    menu.append(group);
    menu.hidden = false;
    opener.setAttribute("aria-expanded", "true");
    const bar = document.getElementById("tools").getBoundingClientRect();
    menu.style.bottom = `${Math.max(0, innerHeight - bar.top + 4)}px`;
    menu.style.left = `${Math.max(0, Math.min(opener.getBoundingClientRect().left, innerWidth - menu.offsetWidth))}px`;
    if (byKeyboard) windowChoice.focus();
  }
  function closeMenu() {
    if (menu.hidden) return;
    const focused = menu.contains(document.activeElement);
    menu.hidden = true;
    opener.setAttribute("aria-expanded", "false");
    place();
    if (focused) opener.focus();
  }
  // A click from the keyboard (Enter or Space) has no pointer position: the focus then
  // goes into the menu.
  opener.addEventListener("click", event => (menu.hidden ? openMenu(event.detail === 0) : closeMenu()));
  menu.addEventListener("keydown", event => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    closeMenu();
  });
  addEventListener("pointerdown", event => {
    if (!menu.hidden && !menu.contains(event.target) && !opener.contains(event.target)) closeMenu();
  }, true);

  // The tool bar holds the group beside the sound controls where it has the room for
  // it, else the menu's button; the group is then in the menu while it is open.
  const room = matchMedia("(min-width: 1100px)");
  const place = () => {
    const tools = document.getElementById("tools");
    const before = document.getElementById("play");
    if (room.matches) {
      closeMenu();
      opener.remove();
      menu.remove();
      if (!group.isConnected || menu.contains(group)) before ? before.after(group) : tools.prepend(group);
      return;
    }
    if (!opener.isConnected) {
      before ? before.after(opener) : tools.prepend(opener);
      tools.append(menu);
    }
    if (menu.hidden) group.remove();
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
