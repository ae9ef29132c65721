// SPDX-License-Identifier: MIT
#include "app/cifre.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// L'arrotondamento lo fa la scrittura in decimale, che non trabocca a nessuna grandezza;
// uno zero negativo diventa zero.
static double arrotondato(const char* forma, int quante, double v) {
  if (!std::isfinite(v)) return v;
  char testo[512];
  std::snprintf(testo, sizeof testo, forma, quante, v);
  return std::strtod(testo, nullptr) + 0.0;
}

double a_decimali(double v, int decimali) { return arrotondato("%.*f", decimali, v); }

double a_cifre(double v, int cifre) { return arrotondato("%.*e", cifre - 1, v); }
