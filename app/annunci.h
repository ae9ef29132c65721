// SPDX-License-Identifier: MIT
// Quello che il programma dice, nella lingua scelta, a chi lo segue senza vedere lo
// schermo: le domande e le risposte, le equazioni dopo un ingresso, un cambio o una
// spinta, l'inizio e la fine di un disegno. La pagina lo legge ad alta voce; la finestra
// e le immagini senza finestra non ne fanno nulla.
#pragma once

#include <string>

// Ascolta le letture dei numeri; una volta sola, prima della schermata principale.
void annunci_avvia();

// Descrive le due equazioni e le dice.
void annuncia_onde();

// Dice `testo`, in code page 437.
void annuncia(const std::string& testo);

// Un disegno comincia e finisce (fermato = 1 se Esc l'ha interrotto). Durante le spinte
// a tasti, che ridisegnano di continuo, tace.
void disegno_iniziato();
void disegno_finito(int fermato);
void disegni_muti(int si);
