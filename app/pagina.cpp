// SPDX-License-Identifier: MIT
#include "app/pagina.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/finestra.h"
#include "app/misura.h"
#include "app/risultante.h"

// Passes the three tool states to the page's onTools hook if the page has set one; builds without
// Emscripten get an empty function.
EM_JS(void, js_strumenti, (int finestra, int misura, int somma), {
  if (Module.onTools) Module.onTools({window : finestra, measure : misura != 0, sum : somma != 0});
});

void pagina_strumenti() { js_strumenti(allargamento, misura_attiva, somma_attiva); }
#else
void pagina_strumenti() {}
#endif
