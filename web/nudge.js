// SPDX-License-Identifier: MIT
// Nudging by touch: on touch screens, once a new entry has given the waves their values,
// the menu shows controls that send the program the arrow keys (Left and Right choose a
// value, Up and Down change it) and, with x10 pressed, Shift with Up and Down. They sit
// in the keypad's room and give way to the keypad while a number is read or a plot runs.
"use strict";
(() => {
  const texts = window.vertamoLanguage.texts;
  const IDLE = 0;
  const DESCRIBE = 1;
  const pad = document.createElement("div");
  pad.id = "nudge";
  pad.hidden = true;
  pad.setAttribute("role", "group");
  pad.setAttribute("aria-label", texts.nudge);
  let ten = false, valuesGiven = false, activity = IDLE, ended = false;

  const style = document.createElement("style");
  style.textContent = `
    #nudge { position: fixed; left: var(--keypad-left, 0); top: var(--keypad-top, 0); margin: 8px;
             display: grid; grid-template-columns: repeat(3, 4.2em); gap: 0.4em; }
    #nudge[hidden], body.ended #nudge { display: none; }
    #nudge button { font: 1.4em monospace; min-height: 2.2em; padding: 0; color: #000; background: #c3c3c3;
                    border: 2px outset #fff; border-radius: 0; touch-action: manipulation; }
    #nudge button:active { border-style: inset; }
    #nudge button[aria-pressed="true"] { background: #fcfcfc; border-style: inset; }
    #nudge .up { grid-column: 2; }
    #nudge .down { grid-column: 2; }`;
  document.head.append(style);

  function key(name, shift) {
    dispatchEvent(new KeyboardEvent("keydown", { key: name, code: name, shiftKey: shift }));
  }
  for (const [label, name, className, title] of [["\u25B2", "ArrowUp", "up", texts.up],
                                                 ["\u25C0", "ArrowLeft", "left", texts.left],
                                                 ["\u00D710", null, "ten", texts.ten],
                                                 ["\u25B6", "ArrowRight", "right", texts.right],
                                                 ["\u25BC", "ArrowDown", "down", texts.down]]) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.className = className;
    button.setAttribute("aria-label", title);
    if (name) button.dataset.key = name;
    else button.setAttribute("aria-pressed", "false");
    button.addEventListener("pointerdown", e => e.preventDefault());  // the focus stays where it is
    button.addEventListener("click", () => {
      if (!name) {
        ten = !ten;
        button.setAttribute("aria-pressed", String(ten));
      } else {
        key(name, ten && (name === "ArrowUp" || name === "ArrowDown"));
      }
    });
    pad.append(button);
  }
  (document.getElementById("keypad") ?? document.getElementById("screen")).after(pad);

  const coarse = matchMedia("(pointer: coarse)");
  function show() {
    pad.hidden = ended || !coarse.matches || !valuesGiven || activity !== IDLE;
  }
  coarse.addEventListener("change", show);
  const heard = Module.onActivity;
  Module.onActivity = now => {
    if (heard) heard(now);
    activity = now;
    show();
  };
  const endedBefore = Module.onInputEnded;
  Module.onInputEnded = () => {
    if (endedBefore) endedBefore();
    ended = true;
    show();
  };
  addEventListener("vertamo-announce", e => {
    if (e.detail.kind !== DESCRIBE) return;
    valuesGiven = true;
    show();
  });
})();
