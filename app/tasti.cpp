#include "app/extra.h"
#include "platform/command_keys.h"

void tasti_extra() {
  platform::Event tasto;
  while (platform::take_command_key(tasto)) {
    switch (tasto.key) {
      default:
        break;
    }
  }
}
