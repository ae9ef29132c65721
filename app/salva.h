// SPDX-License-Identifier: MIT
// Fotografie dello schermo in file PNG.
#pragma once

#include <string>

// F12: salva lo schermo com'e' in quel momento nella cartella delle immagini, con un
// nome nuovo, e lo dice nel titolo della finestra e sull'uscita standard.
void salva_schermo();

// Fa rispondere F12 con salva_schermo in ogni momento: al menu, durante una domanda e
// durante un disegno.
void salva_al_tasto();

// Scrive lo schermo in `file`, ogni pixel `scala` volte piu' grande; un file che c'e'
// gia' e' sostituito solo con `sostituisci` = 1. Da' 1 se riesce, altrimenti 0 con il
// motivo in `errore`.
int salva_immagine(const char* file, int scala, int sostituisci, std::string& errore);
