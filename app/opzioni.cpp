// SPDX-License-Identifier: MIT
#include "app/opzioni.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/annunci.h"
#include "app/extra.h"
#include "app/finestra.h"
#include "app/misura.h"
#include "app/onde.h"
#include "app/proiettore.h"
#include "app/risultante.h"
#include "app/salva.h"
#include "app/testi.h"
#include "mouse/mouse.h"
#include "platform/backends/backend.h"
#include "platform/core/key_actions.h"
#include "platform/core/picture_save.h"
#include "platform/core/system.h"
#include "platform/numbers/number_reader.h"
#include "platform/pc/console.h"

#ifndef VERTAMO_VERSION
#define VERTAMO_VERSION "0"
#endif

static const char aiuto[] =
    "Usage: vertamo [OPTION]...\n"
    "Shows two harmonic waves and their sum, plotted point by point.\n"
    "\n"
    "  --values A1,P1,F1,A2,P2,F2  start as if NUOVA ONDA had been clicked and these\n"
    "                              six numbers typed: amplitude, pulsation and phase\n"
    "                              of wave 1, then of wave 2\n"
    "  --draw                      then plot them, as DISEGNA ONDA does\n"
    "  --then A1,P1,F1,A2,P2,F2    then change to these values, as CAMBIA VALORI\n"
    "                              does, and plot them over the dimmed curves of\n"
    "                              the others; again for each --then, in order\n"
    "  --change A1,P1,F1,A2,P2,F2  change to these values, as CAMBIA VALORI does,\n"
    "                              without plotting them; each --then and\n"
    "                              --change in the order given\n"
    "  --lang LANG                 language of the interface: it (the default), en,\n"
    "                              es, fr, de, or auto for the system's language\n"
    "                              when it is one of these (else Italian)\n"
    "  --palette NAME              colours: normale (the default) or proiettore,\n"
    "                              brighter curves for projectors; F2 switches\n"
    "  --window N                  widen the time shown N times: 1 (the default), 2, 5,\n"
    "                              10, 20, 50 or 100, as F9 does\n"
    "  --sum                       with --values: show the sum in numbers, as F4 does\n"
    "  --measure COLUMN            with --values: measure at that screen column, 23\n"
    "                              to 618, as F8 does\n"
    "  --render FILE.png           make these steps with no window, write the screen\n"
    "                              to FILE.png and end\n"
    "  --scale N                   with --render: each pixel as N x N pixels, N from\n"
    "                              1 to 8 (default 1)\n"
    "  --force                     with --render: replace FILE.png if it exists and\n"
    "                              is a regular file (or a link to one)\n"
    "  --help                      show this help and end\n"
    "  --version                   show the version and end\n"
    "\n"
    "Units: the amplitude is in pixels; the pulsation counts 0.01 radian per pixel\n"
    "(100 Hz per unit when played with F5, F6, F7); the phase counts 0.1 radian per\n"
    "unit. Rows grow downwards: positive values lie below the axis.\n"
    "\n"
    "F12 saves the screen, at any moment, as vertamo-YYYYMMDD-HHMMSS.png in the\n"
    "pictures folder (XDG_PICTURES_DIR, else the one user-dirs.dirs names, else\n"
    "~/Pictures, else the home folder).\n"
    "F9 widens the time shown (Shift+F9 narrows it), F4 shows the sum in numbers,\n"
    "F8 measures on the plot.\n"
    "\n"
    "Exit status: 0 when the window is closed or the picture written; 1 when\n"
    "graphics cannot start or the picture cannot be written; 2 for a wrong option.\n";

static const char* const nomi_valori[6] = {"A1", "P1", "F1", "A2", "P2", "F2"};
static const int scala_massima = 8;

// Quello che le opzioni chiedono, letto da leggi_opzioni.
static std::string valori[6];
static double numeri[6];
// Ogni --then e --change, nell'ordine in cui e' dato; solo --then disegna.
struct Cambio {
  std::string campi[6];
  double numeri[6];
  int disegna;
};
static std::vector<Cambio> cambi;
static int con_valori, con_disegno, con_somma;
static int colonna_misura = -1;  // nessuna colonna, anche senza leggi_opzioni
static std::string immagine;
static int scala, sostituisci;
static int con_proiettore;
static int avvio_fatto;

// Toglie gli spazi ai due capi.
static std::string senza_spazi(const std::string& testo) {
  const std::size_t inizio = testo.find_first_not_of(" \t");
  if (inizio == std::string::npos) return "";
  return testo.substr(inizio, testo.find_last_not_of(" \t") - inizio + 1);
}

// Divide "A1,P1,F1,A2,P2,F2" in sei numeri, ognuno come lo legge la console: tutto il
// campo dev'essere un numero. Da' 1, oppure 0 con l'errore che nomina il campo.
static int leggi_lista(const char* opzione, const std::string& lista, std::string campi[6], double letti[6],
                       std::string& messaggio) {
  std::string pezzi[6];
  int quanti = 0;
  std::size_t inizio = 0;
  for (;;) {
    const std::size_t virgola = lista.find(',', inizio);
    if (quanti < 6) pezzi[quanti] = lista.substr(inizio, virgola == std::string::npos ? virgola : virgola - inizio);
    quanti++;
    if (virgola == std::string::npos) break;
    inizio = virgola + 1;
  }
  if (quanti != 6) {
    messaggio = std::string(opzione) + ": expected 6 numbers A1,P1,F1,A2,P2,F2 separated by commas, got " +
                std::to_string(quanti);
    return 0;
  }
  for (int i = 0; i < 6; i++) {
    const std::string campo = senza_spazi(pezzi[i]);
    const std::string nome = std::string(opzione) + ": field " + std::to_string(i + 1) + " (" + nomi_valori[i] + ")";
    if (campo.empty()) {
      messaggio = nome + " is empty";
      return 0;
    }
    const platform::NumberScan letto = platform::scan_number(campo, 0);
    if (letto.outcome != platform::NumberScan::Outcome::kNumber || letto.end != campo.size()) {
      messaggio = nome + (letto.out_of_range ? " is out of range: \"" : " is not a number: \"") + campo + "\"";
      return 0;
    }
    campi[i] = campo;
    letti[i] = letto.value;
  }
  return 1;
}

static int esiste(const std::string& file) {
  struct stat info;
  return lstat(file.c_str(), &info) == 0 ? 1 : 0;
}

int leggi_opzioni(int argc, char** argv, std::string& messaggio) {
  con_valori = con_disegno = con_somma = 0;
  cambi.clear();
  colonna_misura = -1;
  immagine.clear();
  scala = 1;
  sostituisci = 0;
  con_proiettore = 0;
  avvio_fatto = 0;
  scegli_lingua(ITALIANO);
  finestra_azzera();
  int con_scala = 0;
  messaggio.clear();

  for (int i = 1; i < argc; i++) {
    std::string opzione = argv[i], valore;
    const int con_uguale = opzione.compare(0, 2, "--") == 0 && opzione.find('=') != std::string::npos;
    if (con_uguale) {
      valore = opzione.substr(opzione.find('=') + 1);
      opzione = opzione.substr(0, opzione.find('='));
    }
    const int vuole_valore = opzione == "--values" || opzione == "--then" || opzione == "--change" ||
                             opzione == "--lang" ||
                             opzione == "--palette" || opzione == "--render" || opzione == "--scale" ||
                             opzione == "--window" || opzione == "--measure";
    if (vuole_valore && !con_uguale) {
      if (i + 1 >= argc) {
        messaggio = opzione + " needs a value";
        return 2;
      }
      valore = argv[++i];
    }
    if (!vuole_valore && con_uguale) {
      messaggio = opzione + " takes no value";
      return 2;
    }
    if (opzione == "--help" || opzione == "-h") {
      messaggio = aiuto;
      return 0;
    } else if (opzione == "--version") {
      messaggio = "vertamo " VERTAMO_VERSION "\n";
      return 0;
    } else if (opzione == "--values") {
      if (leggi_lista("--values", valore, valori, numeri, messaggio) == 0) return 2;
      con_valori = 1;
    } else if (opzione == "--then" || opzione == "--change") {
      Cambio cambio;
      if (leggi_lista(opzione.c_str(), valore, cambio.campi, cambio.numeri, messaggio) == 0) return 2;
      cambio.disegna = opzione == "--then";
      cambi.push_back(cambio);
    } else if (opzione == "--draw") {
      con_disegno = 1;
    } else if (opzione == "--sum") {
      con_somma = 1;
    } else if (opzione == "--lang") {
      const int quale = valore == "auto" ? lingua_del_sistema() : lingua_del_codice(valore);
      if (quale < 0) {
        messaggio = "--lang: unknown language \"" + valore + "\" (it, en, es, fr, de or auto)";
        return 2;
      }
      scegli_lingua(quale);
    } else if (opzione == "--palette") {
      if (valore == "normale") con_proiettore = 0;
      else if (valore == "proiettore") con_proiettore = 1;
      else {
        messaggio = "--palette: unknown palette \"" + valore + "\" (normale or proiettore)";
        return 2;
      }
    } else if (opzione == "--render") {
      if (valore.empty()) {
        messaggio = "--render needs a file name";
        return 2;
      }
      immagine = valore;
    } else if (opzione == "--scale") {
      char* fine = nullptr;
      const long n = std::strtol(valore.c_str(), &fine, 10);
      if (valore.empty() || *fine != '\0' || n < 1 || n > scala_massima) {
        messaggio = "--scale: \"" + valore + "\" is not a whole number from 1 to " + std::to_string(scala_massima);
        return 2;
      }
      scala = (int)n;
      con_scala = 1;
    } else if (opzione == "--window") {
      char* fine = nullptr;
      const long n = std::strtol(valore.c_str(), &fine, 10);
      if (valore.empty() || *fine != '\0' || n > 100 || finestra_scegli((int)n) == 0) {
        messaggio = "--window: \"" + valore + "\" is not one of 1, 2, 5, 10, 20, 50, 100";
        return 2;
      }
    } else if (opzione == "--measure") {
      char* fine = nullptr;
      const long n = std::strtol(valore.c_str(), &fine, 10);
      if (valore.empty() || *fine != '\0' || n < 23 || n > 618) {
        messaggio = "--measure: \"" + valore + "\" is not a screen column from 23 to 618";
        return 2;
      }
      colonna_misura = (int)n;
    } else if (opzione == "--force") {
      sostituisci = 1;
    } else {
      messaggio = (opzione.size() > 1 && opzione[0] == '-' ? "unknown option " : "unexpected argument ") +
                  std::string("\"") + argv[i] + "\" (see --help)";
      return 2;
    }
  }

  const int con_cambio = cambi.empty() ? 0 : 1;
  if ((con_disegno || con_cambio || con_somma || colonna_misura >= 0) && !con_valori) {
    const char* cambio = con_cambio && cambi[0].disegna ? "--then" : "--change";
    messaggio = std::string(con_disegno ? "--draw" : con_cambio ? cambio : con_somma ? "--sum" : "--measure") +
                " needs --values";
    return 2;
  }
  if ((con_scala || sostituisci) && immagine.empty()) {
    messaggio = std::string(con_scala ? "--scale" : "--force") + " needs --render";
    return 2;
  }
#ifdef __EMSCRIPTEN__
  if (!immagine.empty()) {
    messaggio = "--render is not available in the page";
    return 2;
  }
#endif
  if (!immagine.empty() && !sostituisci && esiste(immagine)) {
    messaggio = "--render: " + immagine + " exists (add --force to replace it)";
    return 2;
  }
  if (!immagine.empty() && sostituisci) {
    const std::string motivo = platform::replace_refusal(immagine);
    if (!motivo.empty()) {
      messaggio = "--render: " + motivo + "; --force replaces only a regular file";
      return 2;
    }
  }
  return -1;
}

void opzioni(int argc, char** argv) {
  std::string messaggio;
  const int esito = leggi_opzioni(argc, argv, messaggio);
  if (esito == 0) {
    std::fputs(messaggio.c_str(), stdout);
    std::exit(0);
  }
  if (esito == 2) {
    std::fprintf(stderr, "vertamo: %s\n", messaggio.c_str());
    std::exit(2);
  }
  platform::set_key_action(platform::Key::kF2, alterna_tavolozza);
  annunci_avvia();
#ifndef __EMSCRIPTEN__
  if (!immagine.empty()) platform::use_backend(platform::headless_backend());
  else salva_al_tasto();
#endif
}

// Mette in coda i sei numeri come se l'utente li battesse, uno per riga.
static void batti(const std::string campi[6]) {
  for (int i = 0; i < 6; i++) platform::console_type_ahead(campi[i]);
}

void opzioni_avvio() {
  if (avvio_fatto == 1) return;
  avvio_fatto = 1;
  if (con_proiettore == 1) usa_proiettore(1);
  if (con_valori == 1) {
    nascondimouse();
    batti(valori);
    new_onda();
    mostramouse();
  }
  if (con_disegno == 1) {
    nascondimouse();
    draw_onda();
    mostramouse();
  }
  for (const Cambio& cambio : cambi) {
    nascondimouse();
    batti(cambio.campi);
    cambia_valori();
    mostramouse();
    if (cambio.disegna == 0) continue;
    nascondimouse();
    draw_onda();
    mostramouse();
  }
  if (allargamento != 1) mostra_finestra();
  if (con_somma == 1) somma_cambia();
  platform::Event resto;
  if (colonna_misura >= 0 && !immagine.empty()) misura_mostra(colonna_misura);
  else if (colonna_misura >= 0 && misura(colonna_misura, resto)) rispondi_al_tasto(resto);
#ifndef __EMSCRIPTEN__
  if (!immagine.empty()) {
    std::string errore;
    if (salva_immagine(immagine.c_str(), scala, sostituisci, errore) == 0) {
      std::fprintf(stderr, "vertamo: %s\n", errore.c_str());
      platform::end_program(1);
    }
    platform::end_program(0);
  }
#endif
}
