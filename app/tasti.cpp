// SPDX-License-Identifier: MIT
#include "app/annunci.h"
#include "app/extra.h"
#include "app/finestra.h"
#include "app/misura.h"
#include "app/onde.h"
#include "app/opzioni.h"
#include "app/risultante.h"
#include "app/storia.h"
#include "app/suono.h"
#include "platform/core/command_keys.h"

// Routes the extra keys to the actions of the other modules and restarts the history when new
// waves are entered. tasti_extra first runs the start options and the explorer's check, then
// empties the key queue through rispondi_al_tasto. Drawing the explorer and updating the sum come
// after the queue is empty, so several waiting keys share one final refresh.
void onde_nuove() {
  onde_date = 1;
  annuncia_onde();
  storia_bande_vuote();
}

void rispondi_al_tasto(const platform::Event& tasto) {
  switch (tasto.key) {
    case platform::Key::kLeft:
      esplora_scegli(-1);
      break;
    case platform::Key::kRight:
      esplora_scegli(1);
      break;
    case platform::Key::kUp:
      esplora_cambia(tasto.shift ? 10 : 1);
      break;
    case platform::Key::kDown:
      esplora_cambia(tasto.shift ? -10 : -1);
      break;
    case platform::Key::kF4:
      somma_cambia();
      break;
    case platform::Key::kF5:
      suona(suono_onda1);
      break;
    case platform::Key::kF6:
      suona(suono_onda2);
      break;
    case platform::Key::kF7:
      suona(suono_somma);
      break;
    case platform::Key::kF8: {
      platform::Event resto;
      // When misura returns true, resto holds a key still to be answered, and it goes through this
      // same switch.
      if (misura(-1, resto)) rispondi_al_tasto(resto);
      break;
    }
    case platform::Key::kF9:
      finestra_cambia(tasto.shift ? -1 : 1);
      break;
    default:
      break;
  }
}

void tasti_extra() {
  opzioni_avvio();
  esplora_controlla();
  platform::Event tasto;
  while (platform::take_command_key(tasto)) rispondi_al_tasto(tasto);
  esplora_disegna();
  aggiorna_somma();
}
