// SPDX-License-Identifier: MIT
#include "app/curva.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/bande.h"
#include "app/onde.h"
#include "platform/core/system.h"
#include "platform/numbers/step_runs.h"
#include "platform/numbers/sine.h"
#include "platform/numbers/vector_sine.h"
#include "platform/pixels/point_batch.h"

// Come user_break chiamata una volta per ciascuno di `passi` passi: il servizio della
// finestra arriva dopo lo stesso numero di passi.
static int fermata(int passi) {
  const unsigned prima = platform::break_calls % platform::kBreakCallsPerService;
  platform::break_calls += passi;
  if (prima + passi < platform::kBreakCallsPerService) return 0;
  return platform::service_long_drawing() ? 1 : 0;
}

static const int blocco = 256;
// I passi d'un tratto sotto i quali i seni ruotati non convengono.
static const int pezzo_minimo = 32;

int passata_senza_fermate(double somma) {
  if (!(somma > 0 && somma / 5 < passi_densi)) return 0;
  const double passi = 595 * somma / 5 + 2 * blocco;  // con margine per gli arrotondamenti
  return platform::break_calls % platform::kBreakCallsPerService + passi < platform::kBreakCallsPerService;
}

// Le tre bande aperte delle curve e la colonna di ogni passo, trunc(x + 23), sullo
// schermo di 640 colonne.
static const platform::PointGrid griglia{23, 640, {117, 203}, {217, 303}, {317, 463}};

int passata_esatta(double b1, double q1, double g1, double b2, double q2, double g2,
                   int c1, int c2, int cs) {
  double xs[blocco];
  int punti1[blocco + platform::kPointListSlack], punti2[blocco + platform::kPointListSlack],
      puntis[blocco + platform::kPointListSlack];
  const double somma = q1 + q2;
  // Senza una somma positiva si fa solo il primo passo; un passo che non muove x chiude.
  const double passo = somma > 0 ? 5 / somma : 0;
  inizia_passata(b1, q1, g1, b2, q2, g2);
  const platform::Wave onda1{q1 * 0.01, g1 * 0.1, b1, yo1}, onda2{q2 * 0.01, g2 * 0.1, b2, yo2};
  // Una curva che resta tutta dentro la sua banda, per gli x da 0 a 595, da' solo punti
  // nelle sue righe.
  const bool dentro1 = platform::wave_within(onda1, 595, griglia.wave1);
  const bool dentro2 = platform::wave_within(onda2, 595, griglia.wave2);
  const bool dentros = platform::sum_within(onda1, onda2, ys, 595, griglia.sum);
  // Altrimenti, con vettori di quattro corsie, ogni blocco tiene di ogni curva solo i
  // punti nella sua banda, che si scrivono senza provarli (con due corsie costa di piu'
  // che provarli uno per uno): le righe delle tre bande sono separate, quindi l'ordine
  // fra le curve non conta.
  const bool tutte_dentro = dentro1 && dentro2 && dentros;
  const bool tenere = !tutte_dentro && platform::vector_lanes() >= 4;
  // Gli x dei passi, bit per bit quelli di x += passo ripetuto, calcolati a tratti.
  const platform::StepSequence passi(passo, 595);
  const std::uint64_t tutti = passi.size();
  for (std::uint64_t primo = 0; primo < tutti;) {
    const int n = (int)std::min<std::uint64_t>(blocco, tutti - primo);
    passi.fill(primo, n, xs);
    primo += n;
    // I punti del blocco dai seni a vettori: ogni valore cade fra gli stessi due interi
    // di sine(q * 0.01 * x + g * 0.1) * b + yo, e cosi' la loro somma, quindi i test e i
    // punti sono quelli del ciclo passo per passo. Ogni punto e' la sua posizione nello
    // schermo, riga * 640 + colonna, o, fuori dalla sua banda, una posizione fuori dalle
    // righe della banda, che put_offsets salta (o, tenendo i punti, non c'e'); le
    // colonne di un blocco crescono con x, dalla prima all'ultima.
    // Dentro un tratto gli x crescono di un incremento esatto: li' i seni possono venire
    // dai primi del blocco, ruotati di passo in passo.
    // Un blocco a cavallo fra piu' tratti va per pezzi, uno per tratto, ciascuno con il
    // suo incremento; un pezzo di pochi passi fa prima con i seni calcolati ciascuno.
    int tenuti[3] = {0, 0, 0};
    for (int k = 0; k < n;) {
      const std::uint64_t da = primo - n + k;
      const platform::StepRun& corsa = passi.run_of(da);
      const int m = (int)std::min<std::uint64_t>(n - k, corsa.first + corsa.count - da);
      const double incremento = m >= pezzo_minimo ? passi.increment_within(da, m) : 0;
      if (!tenere) {
        platform::wave_points(xs + k, m, onda1, onda2, ys, griglia, punti1 + k, punti2 + k, puntis + k, incremento);
      } else {
        int quanti[3];
        platform::kept_points(xs + k, m, onda1, onda2, ys, griglia, punti1 + tenuti[0], punti2 + tenuti[1],
                              puntis + tenuti[2], quanti, incremento);
        for (int c = 0; c < 3; ++c) tenuti[c] += quanti[c];
      }
      k += m;
    }
    const int prima = (int)(xs[0] + 23), ultima = (int)(xs[n - 1] + 23);
    const platform::Rect area1{prima, 117, ultima, 202}, area2{prima, 217, ultima, 302}, areas{prima, 317, ultima, 462};
    if (tenere) {
      platform::put_offsets(platform::PointList{punti1, c1, area1, true}, tenuti[0]);
      platform::put_offsets(platform::PointList{punti2, c2, area2, true}, tenuti[1]);
      platform::put_offsets(platform::PointList{puntis, cs, areas, true}, tenuti[2]);
    } else {
      platform::put_offsets(platform::PointList{punti1, c1, area1, dentro1}, platform::PointList{punti2, c2, area2, dentro2},
                            platform::PointList{puntis, cs, areas, dentros}, n);
      tenuti[0] = tenuti[1] = tenuti[2] = n;
    }
    registra_punti(0, punti1, tenuti[0]);
    registra_punti(1, punti2, tenuti[1]);
    registra_punti(2, puntis, tenuti[2]);
    if (primo < tutti && fermata(n)) return 1;
  }
  return 0;
}

// Punti di campione in una colonna: le parti frazionarie dei multipli della sezione
// aurea coprono la colonna in modo uniforme e non si allineano con il periodo di
// nessuna curva.
static const int campioni = 4096;
static double frazioni[campioni];

static void prepara_frazioni() {
  static int pronte = 0;
  if (pronte) return;
  const double aurea = 0.6180339887498949;
  for (int j = 0; j < campioni; ++j) {
    const double f = j * aurea;
    frazioni[j] = f - std::floor(f);
  }
  pronte = 1;
}

// Le righe della colonna fra il minimo e il massimo di una curva, dentro la banda
// aperta da basso ad alto: la riga di basso si accende quando la curva vi entra.
static void tratto(int colonna, double minimo, double massimo, int basso, int alto, int colore) {
  if (!(massimo > basso && minimo < alto)) return;
  const int primo = minimo > basso ? (int)minimo : basso;
  const int ultimo = massimo < alto ? (int)massimo : alto - 1;
  platform::put_column(colonna, primo, ultimo, colore);
}

int passata_densa(double b1, double q1, double g1, double b2, double q2, double g2,
                  int c1, int c2, int cs) {
  static int punti1[campioni], punti2[campioni], puntis[campioni];
  bande_sporche();
  prepara_frazioni();
  const double passi_colonna = (q1 + q2) / 5;
  const int piena1 = passi_colonna >= 50 * std::fabs(b1);
  const int piena2 = passi_colonna >= 50 * std::fabs(b2);
  const int pienas = passi_colonna >= 50 * (std::fabs(b1) + std::fabs(b2));
  const int tutte_piene = piena1 && piena2 && pienas;
  // La colonna di x = 595, che un passo raggiunge solo cadendoci esattamente, resta
  // vuota: con questi passi minuti la somma di x non ci cade quasi mai.
  for (int c = 0; c < 595; ++c) {
    const int colonna = c + 23;
    double min1 = INFINITY, max1 = -INFINITY, min2 = INFINITY, max2 = -INFINITY;
    double mins = INFINITY, maxs = -INFINITY;
    for (int j = 0; j < campioni; ++j) {
      const double x = c + frazioni[j];
      const double y1 = platform::sine(q1 * 0.01 * x + g1 * 0.1) * b1 + yo1;
      const double y2 = platform::sine(q2 * 0.01 * x + g2 * 0.1) * b2 + yo2;
      const double kys = y1 - yo1 + y2 - yo2 + ys;
      if (y1 < min1) min1 = y1;
      if (y1 > max1) max1 = y1;
      if (y2 < min2) min2 = y2;
      if (y2 > max2) max2 = y2;
      if (kys < mins) mins = kys;
      if (kys > maxs) maxs = kys;
      if (tutte_piene) continue;
      punti1[j] = !piena1 && y1 > 117 && y1 < 203 ? (int)y1 * 640 + colonna : -1;
      punti2[j] = !piena2 && y2 > 217 && y2 < 303 ? (int)y2 * 640 + colonna : -1;
      puntis[j] = !pienas && kys > 317 && kys < 463 ? (int)kys * 640 + colonna : -1;
    }
    if (piena1) tratto(colonna, min1, max1, 117, 203, c1);
    else platform::put_offsets(punti1, campioni, c1, platform::Rect{colonna, 117, colonna, 202});
    if (piena2) tratto(colonna, min2, max2, 217, 303, c2);
    else platform::put_offsets(punti2, campioni, c2, platform::Rect{colonna, 217, colonna, 302});
    if (pienas) tratto(colonna, mins, maxs, 317, 463, cs);
    else platform::put_offsets(puntis, campioni, cs, platform::Rect{colonna, 317, colonna, 462});
    if (platform::service_long_drawing()) return 1;
  }
  return 0;
}
