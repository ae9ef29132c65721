// SPDX-License-Identifier: MIT
// La tavolozza per i proiettori: le curve chiare e scure si leggono sul nero anche su
// uno schermo slavato. F2 (o --palette proiettore) la alterna con quella normale.
#pragma once

// Rosso, verde e blu (0-63) della tavolozza per i proiettori, indice per indice.
extern const int tavolozza_proiettore[16][3];

// Carica la tavolozza per i proiettori (1) o quella normale (0).
void usa_proiettore(int si);
int proiettore_in_uso();
// Torna alla normale senza disegnare, come all'avvio.
void proiettore_azzera();

// Passa dall'una all'altra tavolozza; F2 la chiama in ogni momento.
void alterna_tavolozza();
