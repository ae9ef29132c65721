// SPDX-License-Identifier: MIT
#include "app/testi.h"

// Una riga per lingua, un testo per colonna nell'ordine di testo_id. I pulsanti e il
// pannello d'ingresso hanno misure fisse: ogni etichetta sta nel suo pulsante e ogni
// domanda nel pannello, in ogni lingua.
static const char* const tavola[2][T_QUANTI] = {
    {"NUOVA ONDA", "DISEGNA ONDA", "CAMBIA VALORI", "Ampiezza della 1\xF8 onda: ",
     "Pulsazione della 1\xF8 onda: ", "Fase della 1\xF8 onda: ", "Ampiezza della 2\xF8 onda: ",
     "Pulsazione della 2\xF8 onda: ", "Fase della 2\xF8 onda: ", "finestra ", "battimenti ", " Hz, periodo ",
     "sfasamento "},
    {"NEW WAVE", "DRAW WAVES", "CHANGE VALUES", "Amplitude of the 1st wave: ", "Pulsation of the 1st wave: ",
     "Phase of the 1st wave: ", "Amplitude of the 2nd wave: ", "Pulsation of the 2nd wave: ",
     "Phase of the 2nd wave: ", "window ", "beats ", " Hz, period ", "phase difference "},
};

static int scelta = ITALIANO;

void scegli_lingua(int quale) { scelta = quale == INGLESE ? INGLESE : ITALIANO; }

int lingua_scelta() { return scelta; }

// Un testo che una lingua non ha ancora si legge in inglese.
const char* testo(int id) {
  if (id < 0 || id >= T_QUANTI) return "";
  const char* const t = tavola[scelta][id];
  return t != nullptr ? t : tavola[INGLESE][id];
}
