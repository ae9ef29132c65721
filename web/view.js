// SPDX-License-Identifier: MIT
// The page's view of the screen: size and place of the canvas, sharp scaling, the
// whole-number-only mode (F10), fullscreen (F11) and the page's icon.
//
// The canvas takes the largest 4:3 size that fits the space above the tool bar (the
// whole screen when fullscreen), centred, in whole device pixels. Where one screen pixel
// is a whole number of device pixels the canvas holds 640 x 480 pixels and the browser
// enlarges them as blocks (image-rendering: pixelated). Elsewhere the canvas holds the
// picture at the largest whole scale k below the shown size (k x 640 by k x 480, k >= 1,
// enlarged here as blocks) and the browser scales the rest smoothly, so edges blur by
// at most one device pixel. In whole-number-only mode the size is the largest whole
// number of device pixels per screen pixel, unless not even one fits.
"use strict";
(() => {
  const WIDTH = 640, HEIGHT = 480, TOOLS_HEIGHT = 40, KEYPAD_WIDTH = 248, KEYPAD_HEIGHT = 240;
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  // The 640 x 480 picture while the canvas holds it enlarged (k > 1).
  const master = document.createElement("canvas");
  master.width = WIDTH;
  master.height = HEIGHT;
  const masterContext = master.getContext("2d");
  let k = 1;
  let wholeOnly = false;
  let iconDone = false;

  // Size (device pixels) and backing scale for `width` x `height` CSS pixels of space.
  function placement(width, height, dpr, whole) {
    const room = Math.min(Math.floor(width * dpr), Math.floor(height * dpr * 4 / 3));
    let deviceWidth = Math.max(4, Math.floor(room / 4) * 4);
    if (whole && room >= WIDTH) deviceWidth = Math.floor(room / WIDTH) * WIDTH;
    const exact = deviceWidth % WIDTH === 0;
    return {
      deviceWidth, deviceHeight: deviceWidth * 3 / 4, exact,
      backing: exact ? 1 : Math.max(1, Math.floor(deviceWidth / WIDTH)),
    };
  }

  // Makes the canvas hold the picture at scale `next`, keeping what it shows.
  function useBacking(next) {
    if (next === k && canvas.width === WIDTH * k && canvas.height === HEIGHT * k) return;
    if (k === 1 && canvas.width === WIDTH) {
      masterContext.clearRect(0, 0, WIDTH, HEIGHT);
      masterContext.drawImage(canvas, 0, 0);
    }
    k = next;
    canvas.width = WIDTH * k;
    canvas.height = HEIGHT * k;
    context.imageSmoothingEnabled = false;
    context.drawImage(master, 0, 0, WIDTH * k, HEIGHT * k);
  }

  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const full = document.fullscreenElement != null;
    document.body.classList.toggle("fullscreen", full);
    const space = { width: innerWidth, height: Math.max(1, innerHeight - (full ? 0 : TOOLS_HEIGHT)) };
    placeKeypad(space);
    const p = placement(space.width, space.height, dpr, wholeOnly);
    useBacking(p.backing);
    canvas.style.width = p.deviceWidth / dpr + "px";
    canvas.style.height = p.deviceHeight / dpr + "px";
    canvas.style.left = Math.max(0, Math.round((space.width * dpr - p.deviceWidth) / 2)) / dpr + "px";
    canvas.style.top = Math.max(0, Math.round((space.height * dpr - p.deviceHeight) / 2)) / dpr + "px";
    canvas.style.imageRendering = p.exact ? "pixelated" : "auto";
    const button = document.getElementById("whole");
    if (button) button.setAttribute("aria-pressed", String(wholeOnly));
  }

  // On touch screens the page's keypad has its own room, below the picture in portrait
  // and beside it otherwise, kept whether or not it shows so that the picture never
  // moves; `space` loses that room.
  const coarse = matchMedia("(pointer: coarse)");
  function placeKeypad(space) {
    const root = document.documentElement.style;
    if (!coarse.matches) return;
    if (space.height >= space.width) {
      space.height = Math.max(1, space.height - KEYPAD_HEIGHT);
      root.setProperty("--keypad-left", Math.max(0, (space.width - KEYPAD_WIDTH) / 2) + "px");
      root.setProperty("--keypad-top", space.height + "px");
    } else {
      space.width = Math.max(1, space.width - KEYPAD_WIDTH);
      root.setProperty("--keypad-left", space.width + "px");
      root.setProperty("--keypad-top", Math.max(0, (space.height - KEYPAD_HEIGHT) / 2) + "px");
    }
  }
  coarse.addEventListener("change", () => layout());

  // The emblem in the top right corner, once drawn, becomes the page's icon.
  function takeIcon(picture, left, top, width, height) {
    const x = 608, y = 3, size = 28;
    if (left > x || top > y || left + width < x + size || top + height < y + size) return;
    const edge = 4 * (17 * WIDTH + 634);
    if (picture.data[edge] + picture.data[edge + 1] + picture.data[edge + 2] === 0) return;
    const icon = document.createElement("canvas");
    icon.width = icon.height = size;
    icon.getContext("2d").putImageData(picture, -x, -y, x, y, size, size);
    iconDone = true;
    // Made a PNG after this frame: encoding it would hold up the first screen.
    setTimeout(() => { document.getElementById("icon").href = icon.toDataURL("image/png"); });
  }

  // Shows the area (left, top, width, height) of the 640 x 480 ImageData `picture`.
  Module.showArea = (picture, left, top, width, height) => {
    if (canvas.width !== WIDTH * k || canvas.height !== HEIGHT * k) {
      // Resized from outside (the program opening its display): the picture is kept
      // only while enlarged.
      canvas.width = WIDTH * k;
      canvas.height = HEIGHT * k;
      context.imageSmoothingEnabled = false;
      if (k > 1) context.drawImage(master, 0, 0, WIDTH * k, HEIGHT * k);
    }
    if (k === 1) {
      context.putImageData(picture, 0, 0, left, top, width, height);
    } else {
      masterContext.putImageData(picture, 0, 0, left, top, width, height);
      context.imageSmoothingEnabled = false;
      context.drawImage(master, left, top, width, height, left * k, top * k, width * k, height * k);
    }
    if (!iconDone) takeIcon(picture, left, top, width, height);
    // The page's other scripts once the frame of the first screen is painted, and the
    // rest of the page at the frame after it (see index.html's style).
    if (document.body.classList.contains("starting")) {
      requestAnimationFrame(() => {
        setTimeout(() => afterFirstScreen());
        requestAnimationFrame(() => document.body.classList.remove("starting"));
      });
    }
  };

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }

  function toggleWhole() {
    wholeOnly = !wholeOnly;
    layout();
  }

  window.vertamoView = {
    placement,
    toggleFullscreen,
    toggleWhole,
    // The 640 x 480 RGBA pixels the canvas shows, for the page's tests.
    shownPixels: () => (k === 1 ? context : masterContext).getImageData(0, 0, WIDTH, HEIGHT).data,
    backingScale: () => k,
  };

  addEventListener("keydown", event => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key !== "F10" && event.key !== "F11") return;
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat) return;
    if (event.key === "F10") toggleWhole();
    else toggleFullscreen();
  }, true);
  addEventListener("resize", layout);
  // A move to a display of another pixel density changes the device pixels per CSS pixel.
  (function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
      layout();
      watchDensity();
    }, { once: true });
  })();
  document.addEventListener("fullscreenchange", layout);
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  document.getElementById("whole").addEventListener("click", toggleWhole);
  // Laid out at the first animation frame, before the first paint: laid out now, the
  // page (and its fonts) would hold up the program's script.
  requestAnimationFrame(layout);
})();
