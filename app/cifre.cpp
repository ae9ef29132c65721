// SPDX-License-Identifier: MIT
#include "app/cifre.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/numbers/number_format.h"

// L'arrotondamento lo fa la scrittura in decimale, che non trabocca a nessuna grandezza;
// uno zero negativo diventa zero.
static std::string scritto(const char* forma, int quante, double v) {
  if (!std::isfinite(v)) return platform::format_number(v);
  char testo[512];
  std::snprintf(testo, sizeof testo, forma, quante, v);
  return platform::format_number(std::strtod(testo, nullptr) + 0.0);
}

std::string con_decimali(double v, int decimali) { return scritto("%.*f", decimali, v); }

std::string con_cifre(double v, int cifre) { return scritto("%.*e", cifre - 1, v); }
