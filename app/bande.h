// SPDX-License-Identifier: MIT
// Le bande pulite senza ridisegnarle: dopo piano_onda si tiene una copia dello schermo e
// si registrano, passata per passata, i punti che le passate accendono nelle tre bande;
// rimettere quei punti come nella copia da' le bande pulite. Quando i punti sono tanti,
// ripulire le bande costa meno, e il registro si chiude.
#pragma once

// Le bande sono appena state pulite: la copia e' fatta, il registro si riapre vuoto.
void bande_pulite();
// Qualcosa che non e' una passata esatta ha disegnato nelle bande: il registro non vale
// piu'.
void bande_sporche();
// Una passata esatta con questi valori comincia.
void inizia_passata(double b1, double q1, double g1, double b2, double q2, double g2);
// Registra i punti di un blocco della passata nella banda 0, 1 o 2 (-1: nessun punto).
void registra_punti(int banda, const int* punti, int quanti);
// Rimette le bande come pulite e da' 1; da' 0, senza toccarle, se il registro non vale.
// Con `coperte` (i sei valori di una passata che poi si ridisegna di sicuro tutta) le
// passate con quei valori si lasciano: quella passata ne ripassa tutti i punti.
int cancella_curve(const double* coperte);
