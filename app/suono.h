// SPDX-License-Identifier: MIT
// Le onde come suono: la stessa formula della curva, con il tempo al posto di x.
// Una unita' di pulsazione vale 100 Hz e la fase ha l'unita' del disegno (0,1 rad).
#pragma once

#include <vector>

const int campioni_al_secondo = 48000;
const double secondi_di_suono = 2;

// Quale suono: la 1a onda, la 2a onda o la loro somma.
const int suono_onda1 = 1;
const int suono_onda2 = 2;
const int suono_somma = 3;

// Riempie `campioni` con `secondi` di suono a `frequenza` campioni al secondo. Le
// ampiezze danno il volume relativo delle due onde; la somma delle loro grandezze vale
// il fondo scala, cosi' nemmeno la somma lo supera mai. Un'onda oltre meta' della
// frequenza di campionamento, o con valori non finiti, tace.
void genera_suono(int quale, double b1, double q1, double g1, double b2, double q2, double g2,
                  int frequenza, double secondi, std::vector<short>& campioni);

// F5, F6, F7: suona per due secondi la 1a onda, la 2a o la somma dei valori attuali;
// premuto di nuovo mentre suona, lo ferma.
void suona(int quale);
