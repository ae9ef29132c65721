#include "app/extra.h"
#include "app/opzioni.h"
#include "platform/command_keys.h"

void tasti_extra() {
  platform::Event tasto;
  opzioni_avvio();
  while (platform::take_command_key(tasto)) {
    switch (tasto.key) {
      default:
        break;
    }
  }
}
