// SPDX-License-Identifier: MIT
// La finestra dei tempi (F9, Maiusc+F9, --window): le curve si disegnano come con le
// pulsazioni moltiplicate per l'allargamento, cosi' le 596 colonne del piano mostrano
// un tempo piu' lungo. Le equazioni, i passi dell'esplorazione e il suono restano sui
// valori battuti.
#pragma once

// 1, 2, 5, 10, 20, 50 o 100; 1 all'avvio.
extern int allargamento;

// La pulsazione con cui si disegna la curva di una pulsazione battuta.
double pulsazione_vista(double p);
// I millisecondi di una colonna del piano (una unita' di pulsazione vale 100 Hz).
double ms_per_colonna();

// Sceglie l'allargamento `volte`; da' 0, senza cambiare nulla, se non e' fra quelli ammessi.
int finestra_scegli(int volte);
// F9 (`verso` +1) e Maiusc+F9 (-1): l'allargamento dopo o prima; le curve dei valori
// attuali si ridisegnano sulle bande pulite e il pannello dei valori nomina la finestra.
void finestra_cambia(int verso);
// Il pannello dei valori con la finestra: "finestra 190 ms".
void mostra_finestra();
// Sotto la 3a banda, le tacche dei millisecondi quando l'allargamento non e' 1; con 1
// toglie quelle di prima, se ci sono. piano_onda la chiama per ultima.
void scala_dei_tempi();
// Allargamento 1 e nessuna tacca, come all'avvio.
void finestra_azzera();
