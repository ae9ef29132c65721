#include "app/bande.h"

#include <cstdint>
#include <cstring>

#include "platform/point_batch.h"
#include "platform/screen.h"

namespace {

// Punti per banda oltre i quali rimetterli uno per uno costa piu' che ripulire.
const int tetto = 8192;
const platform::Rect bande[3] = {{23, 117, 618, 202}, {23, 217, 618, 302}, {23, 317, 618, 462}};

int registrati[3][tetto];
int quanti_registrati[3];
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
  registro_valido = 1;
}

void bande_sporche() { registro_valido = 0; }

void registra_punti(int banda, const int* punti, int quanti) {
  if (registro_valido == 0) return;
  int& n = quanti_registrati[banda];
  if (n + quanti > tetto) {
    registro_valido = 0;
    return;
  }
  for (int i = 0; i < quanti; ++i)
    if (punti[i] >= 0) registrati[banda][n++] = punti[i];
}

int cancella_curve() {
  if (registro_valido == 0) return 0;
  for (int b = 0; b < 3; ++b) {
    platform::restore_offsets(registrati[b], quanti_registrati[b], pulito, bande[b]);
    quanti_registrati[b] = 0;
  }
  return 1;
}
