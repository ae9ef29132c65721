// SPDX-License-Identifier: MIT
// La passata delle tre curve, in due forme.
//
// La passata esatta fa ogni passo di x come il ciclo passo per passo: stessa somma di x,
// stessi test, stessi punti. Calcola pero' i seni di un blocco di passi prima di fare i
// test e le scritture, cosi' i seni, indipendenti fra loro, si sovrappongono, e passa i
// punti allo schermo un blocco alla volta.
//
// Da una somma delle pulsazioni di 5 * passi_densi in su una colonna tiene almeno
// passi_densi passi (somma / 5; la passata esatta ne fa 119 * somma, e oltre la soglia
// durerebbe piu' di un decimo di secondo per crescere poi con la somma fino ad anni): la
// passata va allora per colonne e accende gli stessi punti (app/densa.h). Dove x smette
// di avanzare prima di 595 (somme da circa 8.8e13 in su) il ciclo non finirebbe; li' la
// passata densa disegna ogni colonna dall'intervallo che la curva vi percorre, stimato da
// 4096 punti di campione della colonna: le righe fra il minimo e il massimo, o i punti
// stessi per una curva di ampiezza tanto grande da lasciare righe vuote (passi per
// colonna sotto 50 volte l'ampiezza).
#pragma once

const double passi_densi = 8192;

// 1 se una passata esatta con questa somma delle pulsazioni finisce di sicuro prima che
// la finestra sia servita, e quindi senza che Esc la possa fermare.
int passata_senza_fermate(double somma);
// Una passata delle tre curve con i valori e i colori dati; 1 se Esc l'ha interrotta.
int passata_esatta(double b1, double q1, double g1, double b2, double q2, double g2,
                   int c1, int c2, int cs);
int passata_densa(double b1, double q1, double g1, double b2, double q2, double g2,
                  int c1, int c2, int cs);
