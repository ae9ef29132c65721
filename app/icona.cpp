// SPDX-License-Identifier: MIT
// Icona della finestra: lo stemma dell'angolo, disegnato dal codice del programma come
// per le icone installate, poi l'angolo dello schermo rimesso com'era.
#include <cstdint>
#include <vector>

#include "app/extra.h"
#include "platform/backends/backend.h"
#include "platform/pc/graphics.h"
#include "tools/emblem_icon.h"

namespace {

// L'angolo che emblem_picture ridisegna e il lato dell'icona data alla finestra.
constexpr int kSinistra = 600, kBasso = 40;
constexpr int kLato = 64;

}  // namespace

void icona_finestra() {
  // Dove nessuna icona si mostra (la pagina, che prende la sua dallo schermo) non si fa.
  if (platform::backend().set_icon == nullptr) return;
  std::vector<int> angolo;
  for (int y = 0; y <= kBasso; ++y)
    for (int x = kSinistra; x <= 639; ++x) angolo.push_back(getpixel(x, y));
  const int colore = getcolor();

  const std::vector<std::uint32_t> icona = scale_picture(emblem_picture(), kEmblemSize, kLato);

  std::size_t i = 0;
  for (int y = 0; y <= kBasso; ++y)
    for (int x = kSinistra; x <= 639; ++x) putpixel(x, y, angolo[i++]);
  setcolor(colore);
  platform::backend().set_icon(icona.data(), kLato);
}
