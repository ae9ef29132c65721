// SPDX-License-Identifier: MIT
// La misura sul piano (F8): una linea sottile attraverso le tre bande a una colonna,
// con il tempo e le altezze delle tre curve li' nel pannello delle equazioni; un clic o
// Invio vi lascia un segno, e il pannello da' l'intervallo dal segno e la sua frequenza.
// Finita la misura lo schermo torna com'era, ogni pixel.
#pragma once

#include <string>

#include "platform/core/events.h"

// 1 mentre la misura dura.
extern int misura_attiva;

// La misura, dalla colonna data; con -1 da quella del puntatore, quando e' sul piano,
// altrimenti dall'ultima usata. Sinistra e Destra spostano la linea di una colonna (Maiusc:
// dieci), il puntatore la porta con se' sul piano o tenendo giu' il pulsante; Esc o F8
// la finiscono, come un clic fuori dal piano, che poi fa il suo solito lavoro. Su, Giu',
// F4 e F9 la finiscono e da' 1, con il tasto da rispondere in `resto`; altrimenti 0.
int misura(int colonna, platform::Event& resto);
// La linea e le letture alla colonna, senza aspettare nulla: per le immagini.
void misura_mostra(int colonna);

// Le letture della colonna: "t=4.77ms", "1:+12 2:-3 s:+9", e dal segno a quella colonna
// "dt=5ms 200Hz".
std::string tempo_della_colonna(int colonna);
std::string altezze_della_colonna(int colonna);
std::string intervallo(int segno, int colonna);

void misura_azzera();
