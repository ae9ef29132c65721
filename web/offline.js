// SPDX-License-Identifier: MIT
// Served over the network, the page keeps its files for use with no network (sw.js).
"use strict";
if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
  addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
}
