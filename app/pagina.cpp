// SPDX-License-Identifier: MIT
#include "app/pagina.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/finestra.h"

EM_JS(void, js_strumenti, (int finestra), {
  if (Module.onTools) Module.onTools({window : finestra});
});

void pagina_strumenti() { js_strumenti(allargamento); }
#else
void pagina_strumenti() {}
#endif
