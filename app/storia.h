// SPDX-License-Identifier: MIT
// La storia delle bande: i passi fatti da quando le bande sono state pulite l'ultima
// volta (un ingresso, i valori, un cambio, un disegno), quanto basta per rifare lo
// stesso schermo e lo stesso stato da capo. Il collegamento della pagina la riporta
// nell'indirizzo, che riapre cosi' lo schermo che si vedeva.
#pragma once

// Quanti cambi tiene al piu': oltre, il piu' vecchio si lascia e la storia comincia dai
// valori di quello dopo.
const int cambi_tenuti = 20;

// I passi dell'indirizzo, come le opzioni --values, --draw, --then e --change.
const int passo_valori = 0;
const int passo_disegno = 1;
const int passo_poi = 2;
const int passo_cambio = 3;
const int passi_dell_indirizzo = cambi_tenuti + 2;

// Le bande sono vuote e i valori attuali quelli da mostrare (dopo un ingresso, o prima
// di ridisegnare da capo): la storia ricomincia da loro e, con un cambio ancora da
// disegnare, dai valori di prima cambiati in questi.
void storia_bande_vuote();
// CAMBIA VALORI ha dato i valori attuali.
void storia_cambio();
// Un cambio ai valori dati, come CAMBIA VALORI li darebbe.
void storia_cambio_a(double b1, double q1, double g1, double b2, double q2, double g2);
// DISEGNA ONDA comincia.
void storia_disegno();
// Nessun passo, come all'avvio.
void storia_azzera();

// I passi dell'indirizzo che riaprono lo schermo: ne da' il numero (0 prima di un
// ingresso), con il tipo di ciascuno in `tipi` e, per quelli con valori, i sei valori in
// `valori`. Senza un cambio l'indirizzo da' i valori attuali disegnati.
int storia_indirizzo(int tipi[passi_dell_indirizzo], double valori[passi_dell_indirizzo][6]);
