// SPDX-License-Identifier: MIT
// La passata delle tre curve, in due forme.
//
// La passata esatta fa ogni passo di x come il ciclo passo per passo: stessa somma di x,
// stessi test, stessi punti. Calcola pero' i seni di un blocco di passi prima di fare i
// test e le scritture, cosi' i seni, indipendenti fra loro, si sovrappongono, e passa i
// punti allo schermo un blocco alla volta.
//
// La passata densa disegna ogni colonna dall'intervallo che la curva vi percorre. Si
// usa quando una colonna tiene almeno passi_densi passi (somma delle pulsazioni da
// 5 * passi_densi in su): una colonna ha somma / 5 passi, la passata esatta ne fa 119 *
// somma, e oltre la soglia durerebbe piu' di un decimo di secondo per crescere poi con la
// somma fino ad anni (1e20). A quella densita' la curva riempie la colonna: fra due
// passi una curva con ampiezza fino a 163 (anche la somma di due onde nelle bande)
// scende o sale di meno di una riga, oppure passa per ogni riga della banda in media
// piu' di 16 volte, quindi i passi accendono ogni riga fra il minimo e il massimo della
// colonna e la passata densa differisce da quella esatta solo agli estremi di un tratto,
// di una riga. Una curva di ampiezza tanto grande da lasciare righe vuote anche cosi'
// (passi per colonna sotto 50 volte l'ampiezza) si disegna invece punto per punto da
// un campione dei suoi passi.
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
