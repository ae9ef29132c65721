// SPDX-License-Identifier: MIT
// Three small controls that play wave 1, wave 2 and their sum, as F5, F6 and F7 do:
// each click hands the program that key. They sit first in the page's tool bar below
// the canvas; their names in the page's language come from access.js.
(() => {
  const style = document.createElement("style");
  style.textContent = `
    #play { display: inline-flex; gap: inherit; }
    body.ended #play { display: none; }`;
  document.head.append(style);
  const controls = document.createElement("div");
  controls.id = "play";
  controls.setAttribute("role", "group");
  controls.setAttribute("aria-label", "Ascolta le onde / Hear the waves");
  for (const [label, key, title] of [["\u266A1", "F5", "1\u00AA onda / wave 1 (F5)"],
                                     ["\u266A2", "F6", "2\u00AA onda / wave 2 (F6)"],
                                     ["\u266A1+2", "F7", "somma / sum (F7)"]]) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.title = title;
    button.dataset.key = key;
    // The keyboard stays with the program: a click gives the button no focus, so Enter
    // at a prompt never presses it.
    button.addEventListener("mousedown", event => event.preventDefault());
    button.addEventListener("click", () => dispatchEvent(new KeyboardEvent("keydown", { key, code: key })));
    controls.append(button);
  }
  const tools = document.getElementById("tools");
  if (tools) tools.prepend(controls);
  else document.getElementById("screen").after(controls);
  // Browsers start audio only inside a user's gesture: the sound keys make or resume
  // the page's AudioContext while their key press is being handled.
  addEventListener("keydown", event => {
    if (!["F5", "F6", "F7"].includes(event.key)) return;
    try {
      Module.audio = Module.audio || new AudioContext();
      if (Module.audio.state === "suspended") Module.audio.resume();
    } catch (e) {
    }
  }, true);
})();
