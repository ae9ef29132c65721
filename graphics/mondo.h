// SPDX-License-Identifier: MIT
// Disegno in coordinate del mondo, angoli, geometria e segnale acustico.
//
// I calcoli si fanno in precisione estesa (64 bit di mantissa, arrotondamento al piu'
// vicino) e si arrotondano solo dove un valore si conserva: con il long double del
// compilatore dove e' in quel formato (x86-64), altrimenti con platform::Extended, cosi'
// che ogni build dia gli stessi pixel.
#pragma once

// Finestra del mondo: scale, ultimo punto disegnato e scostamenti.
extern double lx, ly, xto, yto, ax, ay;

// Mette il mondo da (kx0, ky0) a (kx1, ky1) sulle colonne 0-640 e righe 0-480. Una
// finestra senza larghezza o senza altezza non cambia nulla.
void f_window(double kx0, double ky0, double kx1, double ky1);
// Un punto, una linea e una linea dall'ultimo punto, in coordinate del mondo. Un
// punto che cade fuori dal campo degli int non si disegna.
void f_putpixel(double kx0, double ky0, int color);
void f_line(double kx0, double ky0, double kx1, double ky1);
void f_lineto(double kx0, double ky0);

void beep();  // 1000 Hz per 100 ms

float grad_rad(float gradi);
float rad_grad(float radianti);
float distanza(float x1, float y1, float h1, float x2, float y2, float h2);
// Ruota (x, y) attorno a (x0, y0) di angle gradi e scrive il punto in x1, y1.
void rotax(float x, float y, float x0, float y0, float angle, float& x1, float& y1);
