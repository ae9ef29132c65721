// SPDX-License-Identifier: MIT
#include "app/extra.h"
#include "app/onde.h"
#include "app/opzioni.h"
#include "app/testi.h"
#include "graphics/elementi.h"
#include "graphics/grafica.h"
#include "mouse/mouse.h"
#include "platform/pc/graphics.h"

// Sets up the screen and menu, then loops answering keys and mouse presses until the top-left
// corner is clicked, which closes the graphics.
void init_gra() {
  opzione(20, 40, 100, testo(T_NUOVA_ONDA), 0);
  opzione(20, 80, 120, testo(T_DISEGNA_ONDA), 0);
  opzione(470, 40, 125, testo(T_CAMBIA_VALORI), 0);
  barra(470, 70, 620, 100);
  barra(180, 40, 450, 100);
}

int main(int argc, char** argv) {
  int uscita = 0;

  opzioni(argc, argv);
  grafica();
  grafica_palette(0, 0);
  icona_finestra();
  finestra(0, 0, 639, 479, 200, "VERTAMO");
  stemma(639, 0);
  init_gra();
  mousereset();
  mostramouse();
  while (uscita == 0) {
    tasti_extra();
    // Keys are answered above this skip, so they work on turns without a mouse press.
    if (mousespremuto() == 0) continue;
    if (getmouse(0, 0, 20, 20) == 1) uscita = 1;
    // The hit areas repeat by hand the positions given in init_gra, so change both together: x 20
    // plus 100 gives 120 here.
    if (getmouse(20, 40, 120, 60) == 1) {
      nascondimouse();
      new_onda();
      mostramouse();
    }
    if (getmouse(20, 80, 140, 100) == 1) {
      nascondimouse();
      draw_onda();
      mostramouse();
    }
    if (getmouse(470, 40, 600, 60) == 1) {
      nascondimouse();
      cambia_valori();
      mostramouse();
    }
  }
  closegraph();
  return 0;
}
