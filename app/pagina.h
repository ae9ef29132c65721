// SPDX-License-Identifier: MIT
// Nella pagina, i controlli degli strumenti mostrano lo stato del programma: la
// finestra dei tempi, la misura, la somma in numeri. Fuori dalla pagina non fa nulla.
#pragma once

void pagina_strumenti();
