// SPDX-License-Identifier: MIT
// I valori per l'indirizzo della pagina ("copia collegamento"): quelli attuali e, dopo
// un cambio, quelli di prima, cosi' che l'indirizzo riapra lo stesso confronto.
#include <emscripten.h>

#include "app/extra.h"
#include "app/onde.h"

// Lascia i sei valori in Module.currentValues e i precedenti in Module.previousValues
// (null senza un confronto), nell'ordine dell'indirizzo; Module.valuesGiven dice se un
// ingresso li ha gia' dati.
EM_JS(void, js_valori, (int dati, double va1, double vp1, double vf1, double va2, double vp2, double vf2,
                        int con_prima, double ka, double kp, double kf, double kb, double kq, double kg), {
  Module.valuesGiven = dati !== 0;
  Module.currentValues = [va1, vp1, vf1, va2, vp2, vf2];
  Module.previousValues = con_prima ? [ka, kp, kf, kb, kq, kg] : null;
});

extern "C" EMSCRIPTEN_KEEPALIVE void vertamo_valori() {
  js_valori(onde_date, a1, p1, f1, a2, p2, f2, confronto, ka1, kp1, kf1, ka2, kp2, kf2);
}
