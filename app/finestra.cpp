// SPDX-License-Identifier: MIT
#include "app/finestra.h"

#include <string>

#include "app/cifre.h"
#include "app/extra.h"
#include "app/onde.h"
#include "app/pagina.h"
#include "app/storia.h"
#include "app/testi.h"
#include "graphics/elementi.h"
#include "mouse/mouse.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

int allargamento = 1;

namespace {

const int ammessi[] = {1, 2, 5, 10, 20, 50, 100};
const int quanti = sizeof ammessi / sizeof ammessi[0];
const double pi = 3.14159265358979323846;
// Righe sotto la 3a banda: le tacche, poi le etichette nel font 8 x 8, fino all'ultima
// riga dello sfondo della finestra.
const int riga_tacche = 466;
const int riga_etichette = 468;
const int ultima_riga = 475;

int tacche_disegnate;

int posto(int volte) {
  for (int i = 0; i < quanti; ++i)
    if (ammessi[i] == volte) return i;
  return -1;
}

}  // namespace

double pulsazione_vista(double p) { return p * allargamento; }

// Con pulsazione 1 una colonna e' 0,01 rad, cioe' 0,01 / (2 pi 100 Hz) secondi.
double ms_per_colonna() { return 1000 * 0.01 / (2 * pi * 100) * allargamento; }

int finestra_scegli(int volte) {
  if (posto(volte) < 0) return 0;
  allargamento = volte;
  pagina_strumenti();
  return 1;
}

void finestra_azzera() {
  allargamento = 1;
  tacche_disegnate = 0;
}

void mostra_finestra() {
  barra(470, 70, 620, 100);
  gotoxy(61, 6);
  console_write(testo(T_FINESTRA));
  console_write_number(a_cifre(596 * ms_per_colonna(), 3));
  console_write(" ms");
}

void finestra_cambia(int verso) {
  int i = posto(allargamento) + verso;
  if (i < 0) i = 0;
  if (i >= quanti) i = quanti - 1;
  if (ammessi[i] != allargamento) {
    finestra_scegli(ammessi[i]);
    if (onde_date == 1) {
      // Solo le curve dei valori attuali: quelle di prima avevano un'altra scala.
      nascondimouse();
      piano_onda();
      const int precedenti = canc_old;
      canc_old = 0;
      storia_bande_vuote();
      draw_onda();
      canc_old = precedenti;
      // Il cambio resta da disegnare: i valori di prima e, dopo, quelli attuali.
      if (canc_old == 1) {
        storia_cambio_a(ka1, kp1, kf1, ka2, kp2, kf2);
        storia_cambio();
      }
      mostramouse();
    }
  }
  mostra_finestra();
}

// Una tacca ogni `allargamento` ms, cioe' ogni 20 pi colonne a ogni allargamento, e una
// piu' corta a meta'; un'etichetta ogni due tacche, centrata sotto la sua.
void scala_dei_tempi() {
  if (allargamento == 1 && tacche_disegnate == 0) return;
  setfillstyle(1, 1);
  bar(10, riga_tacche, 630, ultima_riga);
  tacche_disegnate = 0;
  if (allargamento == 1) return;
  setcolor(15);
  const double tra_tacche = 1 / ms_per_colonna() * allargamento;
  for (int k = 0; k * tra_tacche <= 595; ++k) {
    const int colonna = 23 + (int)(k * tra_tacche);
    line(colonna, riga_tacche, colonna, riga_tacche + 1);
    const double meta = (k + 0.5) * tra_tacche;
    if (meta <= 595) putpixel(23 + (int)meta, riga_tacche, 15);
    if (k % 2 == 0) {
      const std::string etichetta = std::to_string(k * allargamento);
      outtextxy(colonna - 4 * (int)etichetta.size(), riga_etichette, etichetta.c_str());
    }
  }
  outtextxy(604, riga_etichette, "ms");
  tacche_disegnate = 1;
}
