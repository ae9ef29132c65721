// SPDX-License-Identifier: MIT
// Numeri arrotondati per le letture degli extra, che poi si scrivono nel formato del
// programma (senza zeri in coda): a un numero di decimali o di cifre significative; e
// le righe di quelle letture nello spazio che hanno.
#pragma once

#include <cstddef>
#include <string>

double a_decimali(double v, int decimali);
double a_cifre(double v, int cifre);

// `v` a `cifre` cifre significative, scritto nel formato del programma o con
// l'esponente, quando cosi' e' piu' corto ("-1e+07" invece di "-10000000") o il formato
// perderebbe cifre ("1.125e-04", non "0.000113").
std::string a_cifre_scritto(double v, int cifre);
// `v` scritto nel formato del programma a `decimali` decimali; con `cifre` da 1 in su a
// non piu' di `cifre` cifre significative, come a_cifre_scritto. Un solo arrotondamento
// in ogni caso.
std::string scritto(double v, int decimali, int cifre);

// La riga che `riga` scrive con i numeri a `cifre` cifre significative (0: nella forma
// solita), nei `caratteri` che ha: nella forma solita se ci sta, altrimenti con sempre
// meno cifre, da 6 a 1; se neppure cosi' ci sta, tagliata all'ultimo spazio che ci sta.
// Un numero si mostra intero o per niente, mai a meta'.
template <class Riga>
std::string nella_riga(Riga riga, std::size_t caratteri) {
  std::string testo = riga(0);
  for (int cifre = 6; testo.size() > caratteri && cifre >= 1; --cifre) testo = riga(cifre);
  if (testo.size() <= caratteri) return testo;
  const std::size_t spazio = testo.rfind(' ', caratteri);
  return testo.substr(0, spazio == std::string::npos ? caratteri : spazio);
}
