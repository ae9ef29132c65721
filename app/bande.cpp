// SPDX-License-Identifier: MIT
#include "app/bande.h"

#include <cstdint>
#include <cstring>

#include "platform/pixels/point_batch.h"
#include "platform/pixels/screen.h"

namespace {

// Punti per banda oltre i quali rimetterli uno per uno costa piu' che ripulire.
const int tetto = 16384;
const int massimo_passate = 16;
const platform::Rect bande[3] = {{23, 117, 618, 202}, {23, 217, 618, 302}, {23, 317, 618, 462}};

int registrati[3][tetto];
int quanti_registrati[3];
// Per ogni passata i suoi valori e dove cominciano i suoi punti in ciascuna banda.
double valori_passate[massimo_passate][6];
int inizio_passate[massimo_passate + 1][3];
int quante_passate;
int registro_valido;
std::uint8_t pulito[platform::kScreenWidth * platform::kScreenHeight];
int copia_fatta;

}  // namespace

// Le bande pulite sono sempre le stesse: basta copiarle la prima volta.
void bande_pulite() {
  if (copia_fatta == 0) {
    std::memcpy(pulito, platform::screen().pixels.data(), sizeof pulito);
    copia_fatta = 1;
  }
  quanti_registrati[0] = quanti_registrati[1] = quanti_registrati[2] = 0;
  quante_passate = 0;
  registro_valido = 1;
}

void bande_sporche() { registro_valido = 0; }

void inizia_passata(double b1, double q1, double g1, double b2, double q2, double g2) {
  if (registro_valido == 0) return;
  if (quante_passate == massimo_passate) {
    registro_valido = 0;
    return;
  }
  const double valori[6] = {b1, q1, g1, b2, q2, g2};
  std::memcpy(valori_passate[quante_passate], valori, sizeof valori);
  for (int b = 0; b < 3; ++b) inizio_passate[quante_passate][b] = quanti_registrati[b];
  ++quante_passate;
}

// I punti si copiano cosi' come sono, anche i -1, che rimettendoli si saltano.
void registra_punti(int banda, const int* punti, int quanti) {
  if (registro_valido == 0) return;
  int& n = quanti_registrati[banda];
  if (n + quanti > tetto) {
    registro_valido = 0;
    return;
  }
  std::memcpy(registrati[banda] + n, punti, sizeof(int) * quanti);
  n += quanti;
}

static int stessi_valori(const double* a, const double* b) {
  for (int i = 0; i < 6; ++i)
    if (!(a[i] == b[i])) return 0;
  return 1;
}

int cancella_curve(const double* coperte) {
  if (registro_valido == 0) return 0;
  for (int b = 0; b < 3; ++b) inizio_passate[quante_passate][b] = quanti_registrati[b];
  for (int i = 0; i < quante_passate; ++i) {
    if (coperte != nullptr && stessi_valori(valori_passate[i], coperte)) continue;
    for (int b = 0; b < 3; ++b) {
      const int primo = inizio_passate[i][b];
      platform::restore_offsets(registrati[b] + primo, inizio_passate[i + 1][b] - primo, pulito, bande[b]);
    }
  }
  quanti_registrati[0] = quanti_registrati[1] = quanti_registrati[2] = 0;
  quante_passate = 0;
  return 1;
}
