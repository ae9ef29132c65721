// SPDX-License-Identifier: MIT
// La somma in numeri (F4): con pulsazioni uguali l'onda risultante, "S = 52.65 cos ( 2
// T + 5 )", e lo sfasamento delle due onde; con pulsazioni diverse i battimenti,
// "battimenti 10 Hz, periodo 100 ms". Due righe nel pannello delle equazioni, fra le
// due equazioni, che restano come sono.
#pragma once

#include <string>

// 1 mentre le righe della somma si mostrano.
extern int somma_attiva;

// Le due onde come una sola, ampiezza sin(pulsazione 0,01 x + fase 0,1), quando hanno
// la stessa frequenza (pulsazioni uguali, anche di segno opposto): da' 1 con ampiezza
// (mai negativa), pulsazione (mai negativa) e fase nelle unita' del programma, fra
// -10 pi e 10 pi. Da' 0 quando le frequenze sono diverse.
int risultante(double b1, double q1, double g1, double b2, double q2, double g2, double& ampiezza,
               double& pulsazione, double& fase);

// Le due righe della somma dei valori dati, nella lingua scelta, in code page 437.
void righe_della_somma(double b1, double q1, double g1, double b2, double q2, double g2, std::string& prima,
                       std::string& seconda);

// F4: mostra le righe della somma dei valori attuali, o le toglie.
void somma_cambia();
// Riscrive le righe, se si mostrano: write_onda la chiama dopo le equazioni.
void scrivi_somma();
// Riscrive le righe se si mostrano e i valori sono cambiati da quando sono state scritte.
void aggiorna_somma();
// Le righe tolte, come all'avvio.
void somma_azzera();
