// SPDX-License-Identifier: MIT
// The page's input: pointer (mouse, pen, touch), keys, the device's own keyboard
// through a hidden text field, and a keypad of the page's own on touch screens. Events
// wait here, bounded, until the program takes them (Module.takeInput).
"use strict";
(() => {
  const canvas = document.getElementById("screen");
  const WIDTH = 640, HEIGHT = 480;
  // Record kinds and the named keys, in the order the program's backend reads them.
  const MOVE = 0, BUTTON = 1, NAMED_KEY = 2, CHARACTER = 3;
  const NAMED_KEYS = ["Enter", "Backspace", "Escape", "Tab", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
                      "F5", "F6", "F7", "F4", "F8", "F9", "F2"];
  // Room for a generous line typed or pasted at once; a flood beyond it is dropped.
  const LIMIT = 4096;
  const IDLE = 0, READING = 1, DRAWING = 2;

  const queue = [];
  // Buttons whose press was dropped for want of room: their release is dropped too.
  const swallowed = new Set();
  let lastX = WIDTH / 2, lastY = HEIGHT / 2;
  let activity = IDLE;
  let ended = false;

  function wake() {
    const wakeProgram = Module.wakeProgram;
    if (wakeProgram) {
      Module.wakeProgram = null;
      wakeProgram();
    }
  }

  function push(record) {
    if (ended) return;
    const last = queue[queue.length - 1];
    if (record[0] === MOVE && last && last[0] === MOVE) {
      last[1] = record[1];
      last[2] = record[2];
    } else if (record[0] === BUTTON) {
      const button = record[3], down = record[4];
      if (down && queue.length >= LIMIT) swallowed.add(button);
      else if (!down && swallowed.has(button)) swallowed.delete(button);
      else queue.push(record);
    } else if (queue.length < LIMIT) {
      queue.push(record);
    }
    wake();
  }

  Module.takeInput = max => queue.splice(0, max);
  Module.inputWaiting = () => queue.length;

  const pushKey = (name, shift = false, repeat = false) =>
    push([NAMED_KEY, NAMED_KEYS.indexOf(name), shift ? 1 : 0, repeat ? 1 : 0, 0]);
  function pushText(text) {
    for (const character of text) {
      if (character === "\n") pushKey("Enter");
      else if (character === "\t") pushKey("Tab");
      else if (character.codePointAt(0) >= 0x20) push([CHARACTER, character.codePointAt(0), 0, 0, 0]);
    }
  }

  // ---- Pointer: positions relative to the canvas at whatever size it is shown; a
  // pointer outside it stays where it last was inside. Whether the event is on the
  // picture: a captured pointer reports positions beside it too.
  function track(e) {
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return false;
    const x = Math.floor((e.clientX - box.left) * WIDTH / box.width);
    const y = Math.floor((e.clientY - box.top) * HEIGHT / box.height);
    if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return false;
    lastX = x;
    lastY = y;
    return true;
  }
  // DOM button numbers to the program's: left 0, right 1, middle 2.
  const PROGRAM_BUTTON = { 0: 0, 2: 1, 1: 2 };
  const BUTTONS_BIT = { 0: 1, 2: 2, 1: 4 };
  const held = new Set();
  // A press off the picture is no press for the program, and its release none either.
  function button(dom, down, onPicture) {
    const which = PROGRAM_BUTTON[dom];
    if (which === undefined || held.has(which) === down || (down && !onPicture)) return;
    if (down) held.add(which);
    else held.delete(which);
    push([BUTTON, lastX, lastY, which, down ? 1 : 0]);
  }
  function releaseAll() {
    for (const which of [...held]) {
      held.delete(which);
      push([BUTTON, lastX, lastY, which, 0]);
    }
  }

  canvas.addEventListener("pointerdown", e => {
    if (!e.isPrimary) return;
    e.preventDefault();
    if (control(document.activeElement)) document.activeElement.blur();
    const onPicture = track(e);
    if (!onPicture) return;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch {
      // a pointer the browser no longer tracks: its release comes here or not at all
    }
    button(e.button, true, true);
  });
  canvas.addEventListener("pointermove", e => {
    if (!e.isPrimary) return;
    const onPicture = track(e);
    push([MOVE, lastX, lastY, 0, 0]);
    // A second mouse button pressed or released while one is held.
    if (e.button >= 0 && BUTTONS_BIT[e.button]) {
      button(e.button, (e.buttons & BUTTONS_BIT[e.button]) !== 0, onPicture);
    }
  });
  canvas.addEventListener("pointerup", e => {
    if (!e.isPrimary) return;
    track(e);
    button(e.button, false, true);
    if (e.pointerType !== "mouse" && activity === READING) focusTyping();
  });
  canvas.addEventListener("pointercancel", e => {
    if (e.isPrimary) releaseAll();
  });
  canvas.addEventListener("contextmenu", e => e.preventDefault());

  // ---- Keys pressed on a keyboard.
  const editable = t => t && t !== typing && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName));
  // A page control (or link) reached with the keyboard keeps the keys that move on from
  // it and press it.
  const control = t => t && (t.tagName === "BUTTON" || t.tagName === "A");
  addEventListener("keydown", e => {
    if (e.ctrlKey || e.metaKey || e.altKey || e.isComposing || e.keyCode === 229 || editable(e.target)) return;
    if (control(e.target) && ["Tab", "Enter", " "].includes(e.key)) return;
    if (NAMED_KEYS.includes(e.key)) pushKey(e.key, e.shiftKey, e.repeat);
    else if ([...e.key].length === 1) pushText(e.key);
    else return;
    e.preventDefault();
  });

  // ---- The device's own keyboard: a hidden text field whose input events carry what
  // was typed (touch keyboards send no usable key codes).
  const typing = document.createElement("textarea");
  typing.id = "typing";
  typing.setAttribute("inputmode", "decimal");
  typing.setAttribute("autocomplete", "off");
  typing.setAttribute("autocorrect", "off");
  typing.setAttribute("autocapitalize", "off");
  typing.setAttribute("spellcheck", "false");
  typing.setAttribute("aria-label", "Numero / Number");
  let takenBefore = false;
  function deliver(type, data) {
    if (type === "insertText" || type === "insertReplacementText" || type === "insertFromPaste" ||
        type === "insertFromDrop") {
      pushText(data ?? "");
    } else if (type === "insertLineBreak" || type === "insertParagraph") {
      pushKey("Enter");
    } else if (type === "deleteContentBackward") {
      pushKey("Backspace");
    } else {
      return false;
    }
    return true;
  }
  // What beforeinput delivers and cancels has no input event after it; what it cannot
  // cancel has, and is not delivered twice.
  typing.addEventListener("beforeinput", e => {
    if (!deliver(e.inputType, e.data)) return;
    if (e.cancelable) e.preventDefault();
    else takenBefore = true;
  });
  typing.addEventListener("input", e => {
    if (!takenBefore) deliver(e.inputType, e.data);
    takenBefore = false;
    if (!e.isComposing) typing.value = "";
  });
  typing.addEventListener("compositionend", e => {
    pushText(e.data ?? "");
    typing.value = "";
  });
  function focusTyping() {
    if (!ended) typing.focus({ preventScroll: true });
  }

  // ---- The page's keypad: shown on touch screens while a number is read, with Esc
  // while a plot runs.
  const keypad = document.createElement("div");
  keypad.id = "keypad";
  keypad.hidden = true;
  const KEYS = [["7"], ["8"], ["9"], ["\u232B", "Backspace"],
                ["4"], ["5"], ["6"], ["-"],
                ["1"], ["2"], ["3"], ["e"],
                ["0"], ["."], ["\u2423", " "], ["\u23CE", "Enter"],
                ["Esc", "Escape"]];
  for (const [label, sends = label] of KEYS) {
    const key = document.createElement("button");
    key.type = "button";
    key.textContent = label;
    key.dataset.key = sends;
    if (sends === "Escape") key.className = "escape";
    if (sends === " ") key.setAttribute("aria-label", "spazio / space");
    if (sends === "Backspace") key.setAttribute("aria-label", "cancella / backspace");
    key.addEventListener("pointerdown", e => e.preventDefault());  // the focus stays where it is
    key.addEventListener("click", () => {
      if (NAMED_KEYS.includes(sends)) pushKey(sends);
      else pushText(sends);
    });
    keypad.append(key);
  }
  canvas.after(keypad);
  keypad.after(typing);

  const coarse = matchMedia("(pointer: coarse)");
  let blurTimer = 0;
  function show() {
    keypad.hidden = ended || !coarse.matches || activity === IDLE;
    keypad.dataset.activity = activity === DRAWING ? "drawing" : "reading";
    clearTimeout(blurTimer);
    // Between two prompts the device keyboard stays up; at the menu it goes away.
    if (activity !== READING) blurTimer = setTimeout(() => typing.blur(), ended ? 0 : 400);
  }
  coarse.addEventListener("change", show);
  Module.onActivity = now => {
    activity = now;
    show();
  };
  // The program has ended: no keypad, no typing, nothing more queued.
  Module.onInputEnded = () => {
    ended = true;
    queue.length = 0;
    show();
  };
})();
