// SPDX-License-Identifier: MIT
// Le due onde: valori attuali, valori precedenti e funzioni dell'applicazione.
#pragma once

#include <string>

// Ampiezza, pulsazione e fase della 1a e della 2a onda.
extern double a1, p1, f1, a2, p2, f2;
// I valori in vigore prima dell'ultimo cambio.
extern double ka1, kp1, kf1, ka2, kp2, kf2;
// 1 quando il prossimo disegno ripassa prima, scure, le curve precedenti.
extern int canc_old;

// Righe dello schermo degli assi della 1a onda, della 2a e della somma.
const int yo1 = 160;
const int yo2 = 260;
const int ys = 390;

void new_onda();
void cambia_valori();
void write_onda();
// Una riga d'equazione come la scrive write_onda: "Y = a cos ( p T + f )"; la stessa dai
// tre numeri gia' scritti.
std::string equazione(double a, double p, double f);
std::string riga_equazione(const std::string& a, const std::string& p, const std::string& f);

void piano_onda();
void draw_onda();

void init_gra();
