// SPDX-License-Identifier: MIT
#include "app/proiettore.h"

#include "graphics/grafica.h"
#include "platform/pc/graphics.h"

// Come la normale, tranne le curve: i rossi, i verdi e i blu chiari hanno almeno 4,5:1
// sul nero, gli scuri almeno 3:1 sul nero e 3:1 dal loro chiaro. Il blu scuro e' anche
// la barra del titolo, su cui il titolo bianco resta oltre 6:1.
const int tavolozza_proiettore[16][3] = {
    {0, 0, 0},    {20, 20, 20}, {30, 30, 30}, {42, 42, 42}, {63, 63, 63}, {44, 10, 10},
    {63, 40, 40}, {0, 30, 0},   {0, 63, 0},   {12, 20, 56}, {40, 52, 63}, {40, 40, 0},
    {63, 63, 0},  {40, 0, 40},  {63, 0, 63},  {48, 48, 48},
};

static int in_uso;

void usa_proiettore(int si) {
  in_uso = si ? 1 : 0;
  if (in_uso == 0) {
    grafica_palette(0, 0);
    return;
  }
  for (int j = 0; j < 16; j++)
    setrgbpalette(j, tavolozza_proiettore[j][0], tavolozza_proiettore[j][1], tavolozza_proiettore[j][2]);
  for (int j = 0; j < 16; j++) setpalette(j, j);
}

int proiettore_in_uso() { return in_uso; }

void proiettore_azzera() { in_uso = 0; }

void alterna_tavolozza() { usa_proiettore(1 - in_uso); }
