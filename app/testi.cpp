// SPDX-License-Identifier: MIT
#include "app/testi.h"

#include <cstdlib>
#include <cstring>

#include "platform/pixels/cp437.h"

// Una tavola per lingua, un testo per riga nell'ordine di testo_id, in code page 437
// (F8h e' "°", A6h "ª", A2h "ó", 8Eh "Ä", 88h "ê"). I pulsanti e il pannello d'ingresso hanno
// misure fisse: ogni etichetta sta nel suo pulsante e ogni domanda nel pannello.
static const char* const italiano[T_QUANTI] = {
    "NUOVA ONDA",
    "DISEGNA ONDA",
    "CAMBIA VALORI",
    "Ampiezza della 1\xF8 onda: ",
    "Pulsazione della 1\xF8 onda: ",
    "Fase della 1\xF8 onda: ",
    "Ampiezza della 2\xF8 onda: ",
    "Pulsazione della 2\xF8 onda: ",
    "Fase della 2\xF8 onda: ",
    "salvata",
    "non salvata:",
    "1\xF8 onda",
    "2\xF8 onda",
    "ora",
    "nuovo valore",
    "non \x8A un numero, il valore resta",
    "fuori scala, il valore resta",
    "Disegno delle onde",
    "Disegno finito",
    "Disegno fermato con Esc",
    "Scelto",
    "finestra ",
    "battimenti ",
    " Hz, periodo ",
    "sfasamento ",
    "in",
};

// The rows must follow testo_id one by one: a missing row still compiles, shifts the texts after
// it and leaves the last pointer null. The questions end with a space because new_onda reads the
// number right after writing them; "saved" has none because salva_schermo adds its own.
static const char* const inglese[T_QUANTI] = {
    "NEW WAVES",
    "DRAW WAVES",
    "CHANGE VALUES",
    "Amplitude of wave 1: ",
    "Angular frequency of wave 1: ",
    "Phase of wave 1: ",
    "Amplitude of wave 2: ",
    "Angular frequency of wave 2: ",
    "Phase of wave 2: ",
    "saved",
    "not saved:",
    "Wave 1",
    "Wave 2",
    "now",
    "new value",
    "not a number, the value stays",
    "out of range, the value stays",
    "Plotting the waves",
    "Plot finished",
    "Plot stopped by Esc",
    "Chosen",
    "window ",
    "beats ",
    " Hz, period ",
    "phase difference ",
    "in",
};

// A hex escape runs on as long as hex digits follow. In "Pulsaci\xA2n" the n ends it, so the
// literal needs no split.
static const char* const spagnolo[T_QUANTI] = {
    "NUEVA ONDA",
    "DIBUJA ONDA",
    "CAMBIA VALORES",
    "Amplitud de la 1\xA6 onda: ",
    "Pulsaci\xA2n de la 1\xA6 onda: ",
    "Fase de la 1\xA6 onda: ",
    "Amplitud de la 2\xA6 onda: ",
    "Pulsaci\xA2n de la 2\xA6 onda: ",
    "Fase de la 2\xA6 onda: ",
    "guardada",
    "no guardada:",
    "1\xA6 onda",
    "2\xA6 onda",
    "ahora",
    "nuevo valor",
    "no es un n\xA3mero, el valor se queda",
    "fuera de rango, el valor se queda",
    "Dibujo de las ondas",
    "Dibujo terminado",
    "Dibujo detenido con Esc",
    "Elegido",
    "ventana ",
    "batido ",
    " Hz, periodo ",
    "desfase ",
    "en",
};

// Here some literals must be split: in "enregistr\x82""e" the e is a hex digit and would otherwise
// be read as part of the escape. The c after \x90 has the same problem.
static const char* const francese[T_QUANTI] = {
    "SAISIR ONDE",
    "TRACER ONDE",
    "MODIF. VALEURS",
    "Amplitude de l'onde 1 : ",
    "Pulsation de l'onde 1 : ",
    "Phase de l'onde 1 : ",
    "Amplitude de l'onde 2 : ",
    "Pulsation de l'onde 2 : ",
    "Phase de l'onde 2 : ",
    "enregistr\x82""e",
    "non enregistr\x82""e :",
    "Onde 1",
    "Onde 2",
    "maintenant",
    "nouvelle valeur",
    "pas un nombre, la valeur reste",
    "hors limites, la valeur reste",
    "Trac\x82 des ondes",
    "Trac\x82 termin\x82",
    "Trac\x82 arr\x88t\x82 par \x90""chap",
    "Choisi",
    "fen\x88tre ",
    "battements ",
    " Hz, p\x82riode ",
    "d\x82phasage ",
    "dans",
};

// "au\xE1" "erhalb" is split for the same reason, since the e would join the escape.
static const char* const tedesco[T_QUANTI] = {
    "NEUE WELLE",
    "ZEICHNEN",
    "WERTE \x8E" "NDERN",
    "Amplitude der 1. Welle: ",
    "Kreisfrequenz der 1. Welle: ",
    "Phase der 1. Welle: ",
    "Amplitude der 2. Welle: ",
    "Kreisfrequenz der 2. Welle: ",
    "Phase der 2. Welle: ",
    "gespeichert",
    "nicht gespeichert:",
    "1. Welle",
    "2. Welle",
    "jetzt",
    "neuer Wert",
    "keine Zahl, der Wert bleibt",
    "au\xE1" "erhalb des Bereichs, der Wert bleibt",
    "Die Wellen werden gezeichnet",
    "Zeichnung fertig",
    "Zeichnung mit Esc angehalten",
    "Gew\x84hlt",
    "Fenster ",
    "Schwebung ",
    " Hz, Periode ",
    "Phasendifferenz ",
    "in",
};

// Indexed by the enum lingua, as codici is, so a new language takes the same place in the enum,
// here and in codici, before LINGUE.
static const char* const* const tavole[LINGUE] = {italiano, inglese, spagnolo, francese, tedesco};
static const char* const codici[LINGUE] = {"it", "en", "es", "fr", "de"};

// One choice for the whole program; testo reads it at each call, so a change shows from the next
// text asked for.
static int scelta = ITALIANO;

// A number out of range becomes Italian, so the -1 that lingua_del_codice gives for an unknown
// code can be passed straight in.
void scegli_lingua(int quale) { scelta = quale >= 0 && quale < LINGUE ? quale : ITALIANO; }

int lingua_scelta() { return scelta; }

// The match is exact and minds the case: "de" gives TEDESCO, while "DE" and "de_DE" give -1.
int lingua_del_codice(const std::string& codice) {
  for (int i = 0; i < LINGUE; i++)
    if (codice == codici[i]) return i;
  return -1;
}

// Out of range it gives "it", the same fallback as scegli_lingua.
const char* codice_della_lingua(int quale) { return quale >= 0 && quale < LINGUE ? codici[quale] : codici[0]; }

// "en_GB.UTF-8", "de", "fr_CA": le prime due lettere; "C" e "POSIX" non sono lingue.
int lingua_del_sistema() {
  // The first variable that is set and not empty decides alone, even when its language is not in
  // the tables: with LC_ALL=C and LANG=de_DE the answer is Italian, not German.
  for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* valore = std::getenv(nome);
    if (valore == nullptr || *valore == '\0') continue;
    // A one-letter value such as "C" is cut to itself and "POSIX" to "PO"; neither matches a code.
    const int quale = lingua_del_codice(std::string(valore).substr(0, 2));
    return quale >= 0 ? quale : ITALIANO;
  }
  return ITALIANO;
}

const char* testo_di(int quale, int id) {
  // Both indexes are checked before the tables are read, and T_QUANTI itself is refused. The
  // answer is an empty string rather than null, so it can be printed or joined as it is.
  if (quale < 0 || quale >= LINGUE || id < 0 || id >= T_QUANTI) return "";
  return tavole[quale][id];
}

const char* testo(int id) { return testo_di(scelta, id); }

// Builds a new string at each call, unlike testo, whose pointer leads to a literal that lasts as
// long as the program.
std::string testo_utf8(int id) { return platform::cp437_to_utf8(testo(id)); }
