// SPDX-License-Identifier: MIT
// I testi dell'interfaccia, in italiano (sempre, se non si sceglie altro) o in inglese.
#pragma once

enum lingua { ITALIANO, INGLESE };

enum testo_id {
  T_NUOVA_ONDA,
  T_DISEGNA_ONDA,
  T_CAMBIA_VALORI,
  T_AMPIEZZA_1,
  T_PULSAZIONE_1,
  T_FASE_1,
  T_AMPIEZZA_2,
  T_PULSAZIONE_2,
  T_FASE_2,
  // Gli extra: la finestra dei tempi e la somma in numeri.
  T_FINESTRA,
  T_BATTIMENTI,
  T_PERIODO,
  T_SFASAMENTO,
  T_QUANTI,
};

// Sceglie la lingua dei testi; all'avvio e' l'italiano.
void scegli_lingua(int quale);
int lingua_scelta();

// Il testo `id` nella lingua scelta, in code page 437.
const char* testo(int id);
