#include <cmath>

#include "app/onde.h"
#include "graphics/elementi.h"
#include "platform/graphics.h"
#include "platform/system.h"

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
}

// Una passata delle tre curve con i valori e i colori dati. Il passo 5 / (q1 + q2) deve
// far avanzare x: con una somma delle pulsazioni non positiva o non numerica, o con un
// passo che non muove piu' x, la passata finisce dopo i punti gia' disegnati. Esc la
// interrompe: allora da' 1, altrimenti 0.
static int passata(double b1, double q1, double g1, double b2, double q2, double g2,
                   int c1, int c2, int cs) {
  double x, y1, y2, kys, nuovo;
  const double somma = q1 + q2;

  x = 0;
  while (x <= 595) {
    y1 = std::sin(q1 * 0.01 * x + g1 * 0.1) * b1 + yo1;
    if (y1 > 117 && y1 < 203) putpixel((int)(x + 23), (int)y1, c1);
    y2 = std::sin(q2 * 0.01 * x + g2 * 0.1) * b2 + yo2;
    if (y2 > 217 && y2 < 303) putpixel((int)(x + 23), (int)y2, c2);
    kys = y1 - yo1 + y2 - yo2 + ys;
    if (kys > 317 && kys < 463) putpixel((int)(x + 23), (int)kys, cs);
    if (!(somma > 0)) break;
    nuovo = x + 5 / somma;
    if (nuovo == x) break;
    if (user_break()) return 1;
    x = nuovo;
  }
  return 0;
}

void draw_onda() {
  if (canc_old == 1) {
    int fermato = passata(ka1, kp1, kf1, ka2, kp2, kf2, 5, 7, 9);
    canc_old = 0;
    if (fermato == 1) return;
  }
  passata(a1, p1, f1, a2, p2, f2, 6, 8, 10);
}
