// SPDX-License-Identifier: MIT
// Esplorare a tasti dal menu: uno dei sei valori scelto con Sinistra e Destra, cambiato
// con Su e Giu' e ridisegnato subito come DISEGNA ONDA dopo CAMBIA VALORI sulle bande
// pulite; finche' le curve da togliere hanno pochi punti, si tolgono solo quelli.
#include <cmath>
#include <string>

#include "app/annunci.h"
#include "app/bande.h"
#include "app/curva.h"
#include "app/extra.h"
#include "app/finestra.h"
#include "app/onde.h"
#include "app/storia.h"
#include "app/testi.h"
#include "graphics/elementi.h"
#include "mouse/mouse.h"
#include "platform/numbers/number_format.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

int onde_date;

namespace {

const int quanti = 6;
const char* const nomi[quanti] = {"A1", "P1", "F1", "A2", "P2", "F2"};
// Ampiezza di un pixel, pulsazione di un decimo, fase di un'unita' (0,1 rad).
const double passi_dei_valori[quanti] = {1, 0.1, 1, 1, 0.1, 1};

int attivo;
int scelto;
int da_disegnare;

double& valore(int i) {
  double* const valori[quanti] = {&a1, &p1, &f1, &a2, &p2, &f2};
  return *valori[i];
}

// Toglie gli errori di somma dei passi (1.9999999999999998 torna 2), come se il
// valore fosse stato scritto a mano.
double arrotonda(double v) {
  if (std::fabs(v) >= 1e6) return v;
  return std::round(v * 1e9) / 1e9;
}

// Il valore scelto puo' uscire a destra del pannello dei valori (fino a 19 celle dalla
// colonna 61, cioe' fino a x = 631): quello che c'era sotto si tiene e si rimette.
const int fuori_x0 = 621, fuori_x1 = 631, fuori_y0 = 80, fuori_y1 = 95;
int sotto[fuori_y1 - fuori_y0 + 1][fuori_x1 - fuori_x0 + 1];
int sotto_tenuto;

void rimetti_sotto() {
  if (sotto_tenuto == 0) return;
  for (int y = fuori_y0; y <= fuori_y1; ++y)
    for (int x = fuori_x0; x <= fuori_x1; ++x) putpixel(x, y, sotto[y - fuori_y0][x - fuori_x0]);
  sotto_tenuto = 0;
}

void tieni_sotto() {
  for (int y = fuori_y0; y <= fuori_y1; ++y)
    for (int x = fuori_x0; x <= fuori_x1; ++x) sotto[y - fuori_y0][x - fuori_x0] = getpixel(x, y);
  sotto_tenuto = 1;
}

void mostra_scelto() {
  rimetti_sotto();
  barra(470, 70, 620, 100);
  tieni_sotto();
  gotoxy(61, 6);
  console_write(nomi[scelto]);
  console_write(" = ");
  console_write_number(valore(scelto));
}

void annuncia_scelto() {
  annuncia(std::string(testo(T_SCELTO)) + ": " + nomi[scelto] + " = " + platform::format_number(valore(scelto)));
}

// Le righe d'equazione cominciano alla colonna 25: fino a 32 caratteri restano dentro
// la cornice del pannello.
const std::size_t caratteri_nel_pannello = 32;

// Riscrive, come write_onda, le equazioni, che sullo schermo hanno ancora i valori di
// prima. Basta riscrivere sul suo sfondo la riga che cambia, se la vecchia e la nuova
// stanno nel pannello: il resto resta com'era. Altrimenti si riscrive tutto il pannello.
void scrivi_equazioni() {
  const std::string vecchie[2] = {equazione(ka1, kp1, kf1), equazione(ka2, kp2, kf2)};
  const std::string nuove[2] = {equazione(a1, p1, f1), equazione(a2, p2, f2)};
  for (int i = 0; i < 2; ++i) {
    if (nuove[i] == vecchie[i]) continue;
    if (nuove[i].size() > caratteri_nel_pannello || vecchie[i].size() > caratteri_nel_pannello) {
      write_onda();
      return;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (nuove[i] == vecchie[i]) continue;
    const int riga = 4 + 2 * i;
    setfillstyle(1, 0);
    bar(183, 16 * (riga - 1), 447, 16 * riga - 1);  // la riga, dentro la cornice
    gotoxy(25, riga);
    console_write(nuove[i].c_str());
  }
}

void fine() {
  attivo = 0;
  rimetti_sotto();
  barra(470, 70, 620, 100);
}

// Entra nella modalita'; un Esc premuto prima non la chiude.
void inizia() {
  if (attivo == 1) return;
  platform::take_escape();
  attivo = 1;
}

}  // namespace

void esplora_scegli(int verso) {
  if (onde_date == 0) return;
  if (attivo == 1) scelto = (scelto + verso + quanti) % quanti;
  inizia();
  mostra_scelto();
  annuncia_scelto();
}

void esplora_cambia(int passi) {
  if (onde_date == 0) return;
  if (da_disegnare == 0) {
    ka1 = a1, kp1 = p1, kf1 = f1;
    ka2 = a2, kp2 = p2, kf2 = f2;
  }
  inizia();
  valore(scelto) = arrotonda(valore(scelto) + passi * passi_dei_valori[scelto]);
  da_disegnare = 1;
}

void esplora_disegna() {
  if (da_disegnare == 0) return;
  da_disegnare = 0;
  nascondimouse();
  scrivi_equazioni();
  // La passata scura ripassa i punti delle curve chiare di prima, se arriva in fondo.
  const double prima[6] = {ka1, pulsazione_vista(kp1), kf1, ka2, pulsazione_vista(kp2), kf2};
  if (cancella_curve(passata_senza_fermate(prima[1] + prima[4]) ? prima : nullptr) == 0) piano_onda();
  canc_old = 1;
  storia_bande_vuote();
  disegni_muti(1);
  draw_onda();
  disegni_muti(0);
  mostra_scelto();
  annuncia_onde();
  mostramouse();
}

void esplora_controlla() {
  if (attivo == 0) return;
  if (platform::take_escape() || mousepulsanti() != 0) fine();
}

void esplora_azzera() {
  bande_sporche();
  onde_date = 0;
  attivo = 0;
  scelto = 0;
  da_disegnare = 0;
  sotto_tenuto = 0;
}
