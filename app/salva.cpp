// SPDX-License-Identifier: MIT
#include "app/salva.h"

#include <cstdio>
#include <ctime>

#include "app/testi.h"
#include "platform/core/key_actions.h"
#include "platform/core/picture_save.h"
#include "platform/core/title_notice.h"

// Quanto resta nel titolo l'avviso di un salvataggio.
static const int avviso_ms = 4000;

// An empty path from save_screen_in means failure, with the reason in errore; either way the
// outcome goes both to standard output and to the title.
void salva_schermo() {
  std::string errore;
  const std::string file = platform::save_screen_in(platform::pictures_folder(), std::time(nullptr), errore);
  if (!file.empty()) {
    std::printf("%s\n", file.c_str());
    const std::size_t barra = file.rfind('/');
    // The root folder needs its own case: for "/a.png" the slash is at 0 and substr(0, 0) would
    // leave the folder name empty.
    const std::string cartella = barra == 0 ? "/" : file.substr(0, barra);
    platform::show_title_notice(std::string(platform::kProgramTitle) + " \xE2\x80\x94 " + testo_utf8(T_SALVATA) +
                                    " " + file.substr(barra + 1) + " " + testo_utf8(T_IN) + " " + cartella,
                                avviso_ms);
  } else {
    std::printf("not saved: %s\n", errore.c_str());
    platform::show_title_notice(
        std::string(platform::kProgramTitle) + " \xE2\x80\x94 " + testo_utf8(T_NON_SALVATA) + " " + errore, avviso_ms);
  }
  // Flushed so that the line reaches a pipe or a file at once.
  std::fflush(stdout);
}

void salva_al_tasto() { platform::set_key_action(platform::Key::kF12, salva_schermo); }

int salva_immagine(const char* file, int scala, int sostituisci, std::string& errore) {
  // Exactly 1 asks for replacement; 0, 2 or -1 all pass false.
  return platform::write_screen_picture(file, scala, sostituisci == 1, errore) ? 1 : 0;
}
