// SPDX-License-Identifier: MIT
// Numeri arrotondati per le letture degli extra, che poi si scrivono nel formato del
// programma (senza zeri in coda): a un numero di decimali o di cifre significative.
#pragma once

double a_decimali(double v, int decimali);
double a_cifre(double v, int cifre);
