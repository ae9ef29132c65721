// SPDX-License-Identifier: MIT
#include "app/annunci.h"

#include "app/onde.h"
#include "app/testi.h"
#include "platform/core/announce.h"
#include "platform/numbers/number_format.h"
#include "platform/pc/console.h"
#include "platform/pixels/cp437.h"

namespace {

// Il valore che CAMBIA VALORI chiede ora, da 0 (a1) a 5 (f2): i sei vengono sempre in
// quest'ordine, uno per lettura nel pannello dei valori.
int da_cambiare;
int muti;
// Tenendo premuto DISEGNA ONDA lo stesso disegno si ripete: se dopo la fine del
// precedente non si e' detto nulla, il disegno ripetuto tace.
int detti_dopo_disegno = 1;
int ripetuto;

const int domande[6] = {T_AMPIEZZA_1, T_PULSAZIONE_1, T_FASE_1, T_AMPIEZZA_2, T_PULSAZIONE_2, T_FASE_2};

std::string senza_spazi(std::string testo) {
  const std::size_t fine = testo.find_last_not_of(' ');
  testo.erase(fine == std::string::npos ? 0 : fine + 1);
  return testo;
}

// La domanda senza i due punti finali: "Ampiezza della 1° onda".
std::string nome_del_valore(int i) {
  std::string nome = senza_spazi(testo(domande[i]));
  if (!nome.empty() && nome.back() == ':') nome.pop_back();
  return senza_spazi(nome);
}

// Il pannello dei valori scrive il valore di prima seguito da " --> ".
const std::string freccia = " --> ";

bool nel_pannello_dei_valori(const std::string& domanda) {
  return domanda.size() >= freccia.size() &&
         domanda.compare(domanda.size() - freccia.size(), freccia.size(), freccia) == 0;
}

void dice(const std::string& testo_437) {
  platform::announce(platform::Announcement::kSay, platform::cp437_to_utf8(testo_437));
  detti_dopo_disegno++;
}

void chiede(const std::string& domanda) {
  if (!nel_pannello_dei_valori(domanda)) {
    dice(senza_spazi(domanda));
    return;
  }
  const std::string prima = domanda.substr(0, domanda.size() - freccia.size());
  dice(nome_del_valore(da_cambiare) + ", " + testo(T_ORA) + " " + prima + ": " + testo(T_NUOVO_VALORE));
}

void risponde(const platform::ReadAnswer& risposta) {
  const bool cambio = nel_pannello_dei_valori(risposta.prompt);
  std::string detto = cambio ? nome_del_valore(da_cambiare) + ":" : senza_spazi(risposta.prompt);
  if (risposta.number) {
    detto += " " + risposta.typed;
  } else {
    if (!risposta.typed.empty()) detto += " " + risposta.typed + ",";
    detto += std::string(" ") + testo(risposta.out_of_range ? T_FUORI_SCALA : T_NON_NUMERO) + " " +
             platform::format_number(risposta.value);
  }
  dice(detto);
  if (!cambio) return;
  da_cambiare = (da_cambiare + 1) % 6;
  if (da_cambiare == 0) annuncia_onde();
}

const platform::ReadListener ascolto{chiede, risponde};

}  // namespace

void annunci_avvia() {
  da_cambiare = 0;
  muti = 0;
  detti_dopo_disegno = 1;
  platform::listen_to_reads(&ascolto);
}

void annuncia_onde() {
  const std::string onde = std::string(testo(T_ONDA_1)) + ": " + equazione(a1, p1, f1) + "; " + testo(T_ONDA_2) +
                           ": " + equazione(a2, p2, f2);
  platform::announce(platform::Announcement::kDescribe, platform::cp437_to_utf8(onde));
  dice(onde);
}

void annuncia(const std::string& testo_437) { dice(testo_437); }

void disegno_iniziato() {
  ripetuto = detti_dopo_disegno == 0 ? 1 : 0;
  if (muti == 0 && ripetuto == 0) dice(testo(T_DISEGNO_INIZIA));
}

// Un disegno fermato con Esc non e' finito: il prossimo si dice di nuovo.
void disegno_finito(int fermato) {
  if (muti == 1 || ripetuto == 1) return;
  dice(testo(fermato == 1 ? T_DISEGNO_FERMATO : T_DISEGNO_FINITO));
  detti_dopo_disegno = fermato;
}

void disegni_muti(int si) { muti = si; }
