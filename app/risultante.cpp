// SPDX-License-Identifier: MIT
#include "app/risultante.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/cifre.h"
#include "app/extra.h"
#include "app/onde.h"
#include "app/pagina.h"
#include "app/testi.h"
#include "platform/numbers/number_format.h"
#include "platform/pc/graphics.h"

int somma_attiva;

namespace {

const double pi = 3.14159265358979323846;
// Fra la riga 4 e la riga 6 del pannello delle equazioni, nel font 8 x 8, a partire
// dalla colonna delle equazioni e fino alla cornice.
const int interno = 183, sinistra = 192, destra = 447, alto = 64, basso = 79;
const std::size_t caratteri = (destra - sinistra + 1) / 8;

double scritte[6];

// Una pulsazione negativa e' la stessa frequenza: sin(-q t + g) = -sin(q t - g).
void positiva(double& b, double& q, double& g) {
  if (q < 0) b = -b, q = -q, g = -g;
}

void scrivi(const std::string& riga, int y) {
  outtextxy(sinistra, y, riga.substr(0, caratteri).c_str());
}

void pulisci() {
  setfillstyle(1, 0);
  bar(interno, alto, destra, basso);
}

}  // namespace

int risultante(double b1, double q1, double g1, double b2, double q2, double g2, double& ampiezza,
               double& pulsazione, double& fase) {
  positiva(b1, q1, g1);
  positiva(b2, q2, g2);
  if (!(q1 == q2)) return 0;
  // I due vettori di fase sommati: b1 sin(t + g1) + b2 sin(t + g2) = A sin(t + G); in
  // unita' della maggiore ampiezza, cosi' la somma non trabocca nemmeno vicino al piu'
  // grande double.
  const double unita = std::max(std::fabs(b1), std::fabs(b2));
  const double c1 = unita > 0 ? b1 / unita : 0, c2 = unita > 0 ? b2 / unita : 0;
  const double reale = c1 * std::cos(g1 * 0.1) + c2 * std::cos(g2 * 0.1);
  const double immaginaria = c1 * std::sin(g1 * 0.1) + c2 * std::sin(g2 * 0.1);
  ampiezza = std::hypot(reale, immaginaria) * unita;
  pulsazione = q1;
  fase = std::atan2(immaginaria, reale) / 0.1;
  return 1;
}

void righe_della_somma(double b1, double q1, double g1, double b2, double q2, double g2, std::string& prima,
                       std::string& seconda) {
  double ampiezza, pulsazione, fase;
  if (risultante(b1, q1, g1, b2, q2, g2, ampiezza, pulsazione, fase)) {
    prima = nella_riga(
        [&](int cifre) {
          const std::string volte = cifre == 0 ? platform::format_number(pulsazione) : a_cifre_scritto(pulsazione, cifre);
          std::string riga = riga_equazione(scritto(ampiezza, 2, cifre), volte, scritto(fase, 2, cifre));
          riga[0] = 'S';
          return riga;
        },
        caratteri);
    positiva(b1, q1, g1);
    positiva(b2, q2, g2);
    const double radianti = (g2 - g1) * 0.1;
    // I gradi, se non ci stanno accanto ai radianti, si lasciano.
    const std::string sfasamento = testo(T_SFASAMENTO);
    seconda = sfasamento + scritto(radianti, 2, 0) + " rad = " + scritto(radianti * 180 / pi, 1, 0) + "\xF8";
    if (seconda.size() > caratteri)
      seconda = nella_riga([&](int cifre) { return sfasamento + scritto(radianti, 2, cifre) + " rad"; }, caratteri);
    return;
  }
  const double hz = std::fabs(std::fabs(q1) - std::fabs(q2)) * 100;
  prima = std::string(testo(T_BATTIMENTI)) + a_cifre_scritto(hz, 4) + testo(T_PERIODO) + a_cifre_scritto(1000 / hz, 4) +
          " ms";
  seconda.clear();
  // Troppo lunga per il pannello: il periodo va sulla seconda riga.
  const std::size_t virgola = prima.find(',');
  if (prima.size() > caratteri && virgola != std::string::npos) {
    seconda = prima.substr(virgola + 2);
    prima.resize(virgola + 1);
  }
}

void scrivi_somma() {
  if (somma_attiva == 0) return;
  std::string prima, seconda;
  righe_della_somma(a1, p1, f1, a2, p2, f2, prima, seconda);
  pulisci();
  setcolor(12);
  scrivi(prima, alto);
  scrivi(seconda, alto + 9);
  const double valori[6] = {a1, p1, f1, a2, p2, f2};
  std::memcpy(scritte, valori, sizeof valori);
}

void aggiorna_somma() {
  if (somma_attiva == 0) return;
  const double valori[6] = {a1, p1, f1, a2, p2, f2};
  if (std::memcmp(valori, scritte, sizeof valori) != 0) scrivi_somma();
}

void somma_cambia() {
  if (onde_date == 0) return;
  somma_attiva = !somma_attiva;
  if (somma_attiva) scrivi_somma();
  else pulisci();
  pagina_strumenti();
}

void somma_azzera() { somma_attiva = 0; }
