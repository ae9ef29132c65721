// SPDX-License-Identifier: MIT
#include "app/bande.h"
#include "app/extra.h"
#include "app/onde.h"
#include "app/risultante.h"
#include "app/storia.h"
#include "app/testi.h"
#include "graphics/elementi.h"
#include "platform/numbers/number_format.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

// Holds the current values of the two waves and their former copies, and asks the user for them.
// new_onda reads all six, redraws the equations and restarts the history; cambia_valori goes
// through them one at a time, keeping each old value. Other modules read these globals directly.
double a1, p1, f1, a2, p2, f2;
double ka1, kp1, kf1, ka2, kp2, kf2;
int canc_old;

void new_onda() {
  bande_sporche();
  setfillstyle(1, 1);
  bar(10, 110, 630, 470);
  barra(20, 120, 300, 250);
  gotoxy(5, 9);
  console_write(testo(T_AMPIEZZA_1));
  console_read_number(a1);
  gotoxy(5, 10);
  console_write(testo(T_PULSAZIONE_1));
  console_read_number(p1);
  gotoxy(5, 11);
  console_write(testo(T_FASE_1));
  console_read_number(f1);
  gotoxy(5, 13);
  console_write(testo(T_AMPIEZZA_2));
  console_read_number(a2);
  gotoxy(5, 14);
  console_write(testo(T_PULSAZIONE_2));
  console_read_number(p2);
  gotoxy(5, 15);
  console_write(testo(T_FASE_2));
  console_read_number(f2);
  write_onda();
  piano_onda();
  // Comes last because the history restarts from the six values, which must all have been read.
  onde_nuove();
}

// Takes ready-made number texts: "30", "1" and "0" give "Y = 30 cos ( 1 T + 0 )".
std::string riga_equazione(const std::string& a, const std::string& p, const std::string& f) {
  return "Y = " + a + " cos ( " + p + " T + " + f + " )";
}

std::string equazione(double a, double p, double f) {
  return riga_equazione(platform::format_number(a), platform::format_number(p), platform::format_number(f));
}

static void scrivi_equazione(double a, double p, double f) { console_write(equazione(a, p, f).c_str()); }

void write_onda() {
  barra(180, 40, 450, 100);
  gotoxy(25, 4);
  scrivi_equazione(a1, p1, f1);
  gotoxy(25, 6);
  scrivi_equazione(a2, p2, f2);
  scrivi_somma();
}

// Mostra il valore attuale nel pannello dei valori, lo conserva nella sua copia e ne
// legge il nuovo.
static void cambia(double& valore, double& vecchio) {
  barra(470, 70, 620, 100);
  gotoxy(61, 6);
  // Copied before the read, because valore refers to the global itself and the read overwrites it.
  vecchio = valore;
  console_write_number(valore);
  console_write(" --> ");
  console_read_number(valore);
  write_onda();
}

void cambia_valori() {
  cambia(a1, ka1);
  cambia(p1, kp1);
  cambia(f1, kf1);
  cambia(a2, ka2);
  cambia(p2, kp2);
  cambia(f2, kf2);
  barra(470, 70, 620, 100);
  // From here the six copies form a complete former set, which storia_bande_vuote takes as its
  // starting point while this is 1.
  canc_old = 1;
  storia_cambio();
}
