// SPDX-License-Identifier: MIT
#include "app/cifre.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/numbers/number_format.h"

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

std::string a_cifre_scritto(double v, int cifre) {
  if (!std::isfinite(v)) return platform::format_number(v);
  // Il formato va se scrive proprio il numero arrotondato: non oltre il piu' grande
  // double ("2e+308"), e non con piu' decimali dei suoi sei ("0.0001125").
  const double arrotondato = a_cifre(v, cifre);
  std::string formato = platform::format_number(arrotondato);
  if (!std::isfinite(arrotondato) || std::strtod(formato.c_str(), nullptr) != arrotondato) formato.clear();
  // La stessa mantissa con l'esponente, senza zeri in coda, come la scrive il formato.
  char testo[64];
  std::snprintf(testo, sizeof testo, "%.*e", cifre - 1, v);
  std::string mantissa(testo, std::strchr(testo, 'e'));
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const std::string esponente = mantissa + std::strchr(testo, 'e');
  return formato.empty() || esponente.size() < formato.size() ? esponente : formato;
}

// Le cifre arrotondano di piu' dei decimali da 10^(cifre - decimali) in su.
std::string scritto(double v, int decimali, int cifre) {
  double soglia = 1;
  for (int i = 0; i < cifre - decimali; ++i) soglia *= 10;
  for (int i = 0; i < decimali - cifre; ++i) soglia /= 10;
  if (cifre == 0 || std::fabs(v) < soglia) return platform::format_number(a_decimali(v, decimali));
  return a_cifre_scritto(v, cifre);
}
