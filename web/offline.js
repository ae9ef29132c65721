// SPDX-License-Identifier: MIT
// Served over the network, the page keeps its files for use with no network (sw.js).
"use strict";
if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
  const register = () => navigator.serviceWorker.register("sw.js").catch(() => {});
  // Run after the first screen, the page may have loaded already.
  if (document.readyState === "complete") register();
  else addEventListener("load", register);
}
