// SPDX-License-Identifier: MIT
#include "app/storia.h"

#include "app/onde.h"

namespace {

const int tipo_valori = 0;
const int tipo_cambio = 1;
const int tipo_disegno = 2;
// I valori, poi per ogni cambio il cambio e il suo disegno, e un posto in piu' mentre
// si aggiunge.
const int passi_tenuti = 2 * cambi_tenuti + 3;

int tipi_fatti[passi_tenuti];
double valori_fatti[passi_tenuti][6];
int fatti;

void togli(int i) {
  for (int j = i; j + 1 < fatti; ++j) {
    tipi_fatti[j] = tipi_fatti[j + 1];
    for (int k = 0; k < 6; ++k) valori_fatti[j][k] = valori_fatti[j + 1][k];
  }
  fatti--;
}

int cambi() {
  int n = 0;
  for (int i = 0; i < fatti; ++i) n += tipi_fatti[i] == tipo_cambio;
  return n;
}

void aggiungi(int tipo, double b1, double q1, double g1, double b2, double q2, double g2) {
  const double v[6] = {b1, q1, g1, b2, q2, g2};
  tipi_fatti[fatti] = tipo;
  for (int k = 0; k < 6; ++k) valori_fatti[fatti][k] = v[k];
  fatti++;
}

}  // namespace

void storia_bande_vuote() {
  fatti = 0;
  if (canc_old == 1) {
    aggiungi(tipo_valori, ka1, kp1, kf1, ka2, kp2, kf2);
    storia_cambio();
  } else {
    aggiungi(tipo_valori, a1, p1, f1, a2, p2, f2);
  }
}

void storia_cambio() { storia_cambio_a(a1, p1, f1, a2, p2, f2); }

void storia_cambio_a(double b1, double q1, double g1, double b2, double q2, double g2) {
  // Prima di un ingresso non ci sono bande da rifare.
  if (fatti == 0) return;
  // Di tre cambi di fila senza disegno contano gli ultimi due: i valori di prima e
  // quelli attuali.
  if (fatti >= 3 && tipi_fatti[fatti - 1] == tipo_cambio && tipi_fatti[fatti - 2] == tipo_cambio)
    togli(fatti - 2);
  if (cambi() == cambi_tenuti) {
    int primo = 1;
    while (tipi_fatti[primo] != tipo_cambio) primo++;
    while (primo-- > 0) togli(0);
    tipi_fatti[0] = tipo_valori;
  }
  aggiungi(tipo_cambio, b1, q1, g1, b2, q2, g2);
}

void storia_disegno() {
  // Un disegno subito dopo un altro ripassa gli stessi punti.
  if (fatti == 0 || tipi_fatti[fatti - 1] == tipo_disegno) return;
  aggiungi(tipo_disegno, 0, 0, 0, 0, 0, 0);
}

void storia_azzera() { fatti = 0; }

int storia_indirizzo(int tipi[passi_dell_indirizzo], double valori[passi_dell_indirizzo][6]) {
  if (fatti == 0) return 0;
  const auto copia = [&](int n, int tipo, int da) {
    tipi[n] = tipo;
    for (int k = 0; k < 6; ++k) valori[n][k] = valori_fatti[da][k];
  };
  copia(0, passo_valori, 0);
  if (cambi() == 0) {
    tipi[1] = passo_disegno;
    return 2;
  }
  int n = 1;
  for (int i = 1; i < fatti; ++i) {
    const int disegnato = i + 1 < fatti && tipi_fatti[i + 1] == tipo_disegno;
    if (tipi_fatti[i] == tipo_disegno) {
      tipi[n++] = passo_disegno;
    } else {
      copia(n++, disegnato ? passo_poi : passo_cambio, i);
      i += disegnato;
    }
  }
  return n;
}
