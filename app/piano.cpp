// SPDX-License-Identifier: MIT
#include <cmath>

#include "app/annunci.h"
#include "app/bande.h"
#include "app/curva.h"
#include "app/densa.h"
#include "app/finestra.h"
#include "app/onde.h"
#include "app/storia.h"
#include "graphics/elementi.h"
#include "platform/pc/graphics.h"

void piano_onda() {
  setfillstyle(1, 1);
  bar(10, 110, 630, 470);
  barra(20, 115, 620, 205);
  barra(20, 215, 620, 305);
  barra(20, 315, 620, 465);
  setcolor(1);
  line(23, yo1, 617, yo1);
  line(23, yo2, 617, yo2);
  line(23, ys, 617, ys);
  bande_pulite();
  scala_dei_tempi();
}

// Una passata delle tre curve con i valori e i colori dati. Il passo 5 / (q1 + q2) deve
// far avanzare x: con una somma delle pulsazioni non positiva o non numerica, o con un
// passo che non muove piu' x, la passata finisce dopo i punti gia' disegnati. Con tanti
// passi per colonna da non poterli fare tutti, la passata va per colonne e accende gli
// stessi punti; se x smette di avanzare prima di 595, la colonna si disegna
// dall'intervallo della curva. Esc la interrompe: allora da' 1, altrimenti 0.
static int passata(double b1, double q1, double g1, double b2, double q2, double g2,
                   int c1, int c2, int cs) {
  const double somma = q1 + q2;
  if (somma / 5 >= passi_densi && std::isfinite(somma)) {
    const int fermata = passata_per_colonne(b1, q1, g1, b2, q2, g2, c1, c2, cs);
    if (fermata >= 0) return fermata;
    return passata_densa(b1, q1, g1, b2, q2, g2, c1, c2, cs);
  }
  return passata_esatta(b1, q1, g1, b2, q2, g2, c1, c2, cs);
}

void draw_onda() {
  disegno_iniziato();
  storia_disegno();
  if (canc_old == 1) {
    int fermato = passata(ka1, pulsazione_vista(kp1), kf1, ka2, pulsazione_vista(kp2), kf2, 5, 7, 9);
    canc_old = 0;
    if (fermato == 1) {
      disegno_finito(1);
      return;
    }
  }
  disegno_finito(passata(a1, pulsazione_vista(p1), f1, a2, pulsazione_vista(p2), f2, 6, 8, 10));
}
