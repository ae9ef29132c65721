// SPDX-License-Identifier: MIT
// Elementi dello schermo: pannello, pulsante, finestra e stemma.
#pragma once

// Pannello nero con tre cornici (grigio, grigio chiaro, bianco dall'esterno).
// Lascia colore 4 e riempimento pieno 0.
void barra(int x1, int y1, int x2, int y2);

// Pulsante da (x, y) a (x + lung, y + 20): rilievo se light = 0, premuto altrimenti.
// Rimette il colore corrente; lascia riempimento pieno 2.
void opzione(int x, int y, int lung, const char* stringa, int light);

// Finestra con cornice, barra del titolo, casella di chiusura e titolo a x + lung + 18.
// Rimette il colore corrente; lascia riempimento pieno 2.
void finestra(int x, int y, int x1, int y1, int lung, const char* stringa);

// Stemma rotondo con centro (x - 17, y + 17); (0, 0) vale (640, 450).
// Lascia colore 8 e riempimento pieno 7.
void stemma(int x, int y);
