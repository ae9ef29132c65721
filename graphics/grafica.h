// SPDX-License-Identifier: MIT
// Avvio della grafica e tavolozze.
#pragma once

// Avvia la grafica 640 x 480 a 16 colori; se non riesce scrive l'errore, attende un
// tasto e termina il programma con stato 1.
void grafica();

// Carica una tavolozza: (0, 0) quella normale, (0, 4) la scala di grigi, (6, 8) la
// scala dal rosso al verde. Ogni altra coppia non cambia nulla.
void grafica_palette(int iniz, int fin);
