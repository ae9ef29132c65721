// SPDX-License-Identifier: MIT
// I passi per l'indirizzo della pagina ("copia collegamento"), dalla storia delle bande:
// l'indirizzo riapre cosi' lo stesso schermo, anche con un cambio non ancora disegnato.
#include <emscripten.h>

#include "app/extra.h"
#include "app/storia.h"

// Lascia in Module.linkSteps i passi, ciascuno come [nome, sei valori o null], con i
// nomi dell'indirizzo; Module.valuesGiven dice se un ingresso ha gia' dato i valori.
EM_JS(void, js_passi, (int dati, int quanti, const int* tipi, const double* valori), {
  const names = [ "values", "draw", "then", "change" ];
  Module.valuesGiven = dati !== 0;
  Module.linkSteps = [];
  for (let i = 0; i < quanti; i++) {
    const name = names[HEAP32[(tipi >> 2) + i]];
    const six = Array.from(HEAPF64.subarray((valori >> 3) + 6 * i, (valori >> 3) + 6 * i + 6));
    Module.linkSteps.push([ name, name === "draw" ? null : six ]);
  }
});

extern "C" EMSCRIPTEN_KEEPALIVE void vertamo_valori() {
  int tipi[passi_dell_indirizzo];
  double valori[passi_dell_indirizzo][6] = {};
  const int quanti = storia_indirizzo(tipi, valori);
  js_passi(onde_date, quanti, tipi, &valori[0][0]);
}
