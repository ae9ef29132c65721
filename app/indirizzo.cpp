// SPDX-License-Identifier: MIT
// I valori attuali per l'indirizzo della pagina ("copia collegamento").
#include <emscripten.h>

#include "app/onde.h"

// Lascia i sei valori in Module.currentValues, nell'ordine dell'indirizzo.
EM_JS(void, js_valori, (double va1, double vp1, double vf1, double va2, double vp2, double vf2), {
  Module.currentValues = [va1, vp1, vf1, va2, vp2, vf2];
});

extern "C" EMSCRIPTEN_KEEPALIVE void vertamo_valori() { js_valori(a1, p1, f1, a2, p2, f2); }
