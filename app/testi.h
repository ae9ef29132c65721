// SPDX-License-Identifier: MIT
// I testi dell'interfaccia, una tavola per lingua: l'italiano (sempre, se non si sceglie
// altro), l'inglese, lo spagnolo, il francese e il tedesco.
#pragma once

#include <string>

enum lingua { ITALIANO, INGLESE, SPAGNOLO, FRANCESE, TEDESCO, LINGUE };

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
  // Gli avvisi nel titolo dopo F12: "VERTAMO - salvata FILE", "VERTAMO - non salvata: MOTIVO".
  T_SALVATA,
  T_NON_SALVATA,
  // Quello che si annuncia a chi legge lo schermo con la voce o il braille.
  T_ONDA_1,
  T_ONDA_2,
  T_ORA,
  T_NUOVO_VALORE,
  T_NON_NUMERO,
  T_FUORI_SCALA,
  T_DISEGNO_INIZIA,
  T_DISEGNO_FINITO,
  T_DISEGNO_FERMATO,
  T_SCELTO,
  // Gli extra: la finestra dei tempi e la somma in numeri.
  T_FINESTRA,
  T_BATTIMENTI,
  T_PERIODO,
  T_SFASAMENTO,
  // "salvata FILE in CARTELLA"
  T_IN,
  T_QUANTI,
};

// Sceglie la lingua dei testi; all'avvio e' l'italiano.
void scegli_lingua(int quale);
int lingua_scelta();

// La lingua del codice "it", "en", "es", "fr" o "de"; -1 per un altro.
int lingua_del_codice(const std::string& codice);
const char* codice_della_lingua(int quale);
// La lingua del sistema (LC_ALL, LC_MESSAGES, LANG) se e' una delle cinque, altrimenti
// l'italiano.
int lingua_del_sistema();

// Il testo `id` nella lingua scelta, in code page 437.
const char* testo(int id);
// Il testo `id` della lingua `quale`, in code page 437.
const char* testo_di(int quale, int id);
// Lo stesso testo in UTF-8, per il titolo della finestra e per la pagina.
std::string testo_utf8(int id);
