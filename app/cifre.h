// SPDX-License-Identifier: MIT
// Numeri arrotondati per le letture degli extra, poi scritti nel formato del programma
// (senza zeri in coda): a un numero di decimali o di cifre significative.
#pragma once

#include <string>

std::string con_decimali(double v, int decimali);
std::string con_cifre(double v, int cifre);
