// SPDX-License-Identifier: MIT
#include "mouse/mouse.h"

#include "platform/pc/dos.h"

// I registri a 16 bit si leggono come interi con segno.
static int registro(unsigned short r) { return (short)r; }

void mousereset() {
  REGPACK reg{};
  reg.r_ax = 0x21;
  intr(0x33, &reg);
}

int mouseinit() {
  REGPACK reg{};
  reg.r_ax = 0;
  intr(0x33, &reg);
  // The driver answers in AX: zero means that no mouse is installed.
  return reg.r_ax != 0 ? 1 : 0;
}

void mostramouse() { geninterrupt(0x33, 1); }

void nascondimouse() { geninterrupt(0x33, 2); }

void coordmouse(int& x, int& y) {
  REGPACK reg{};
  reg.r_ax = 3;
  intr(0x33, &reg);
  // The sign matters for positions left of or above the origin: 0xFFFF reads as -1, not 65535.
  x = registro(reg.r_cx);
  y = registro(reg.r_dx);
}

void mouseimpostaposizione(int x, int y) { geninterrupt(0x33, 4, (unsigned short)x, (unsigned short)y); }

// On entry BX selects the button, 0 left and 1 right; on return it holds the press count, which
// the driver then resets. Each call therefore consumes the count.
void mouseottinfoppremuto(int& stato, int& conteggio, int pulsante) {
  REGPACK reg{};
  reg.r_ax = 5;
  reg.r_bx = (unsigned short)pulsante;
  intr(0x33, &reg);
  stato = registro(reg.r_ax);
  conteggio = registro(reg.r_bx);
}

void mouseottinfoprilasciato(int& stato, int& conteggio, int pulsante) {
  REGPACK reg{};
  reg.r_ax = 6;
  reg.r_bx = (unsigned short)pulsante;
  intr(0x33, &reg);
  stato = registro(reg.r_ax);
  conteggio = registro(reg.r_bx);
}

void mouseimpostafinestra(int minx, int miny, int maxx, int maxy) {
  // The driver wants minimum and maximum of one axis together, so the arguments are regrouped from
  // corner order.
  geninterrupt(0x33, 7, (unsigned short)minx, (unsigned short)maxx);
  geninterrupt(0x33, 8, (unsigned short)miny, (unsigned short)maxy);
}

int mousespremuto() {
  int stato, conteggio;
  mouseottinfoppremuto(stato, conteggio, 0);
  // The state is a bit mask, left 1 and right 2. An exact comparison rejects both buttons held
  // together, which gives 3.
  return stato == 1 ? 1 : 0;
}

int mousedpremuto() {
  int stato, conteggio;
  mouseottinfoppremuto(stato, conteggio, 1);
  // The right button is number 1 in the request but bit value 2 in the returned state.
  return stato == 2 ? 1 : 0;
}

int mousesrilasciato() {
  int stato, conteggio;
  mouseottinfoprilasciato(stato, conteggio, 0);
  // The count tells a release since the last query from a button that was simply never pressed.
  // The query resets it, so one release is reported once.
  return (stato == 0 && conteggio > 0) ? 1 : 0;
}

int mousedrilasciato() {
  int stato, conteggio;
  mouseottinfoprilasciato(stato, conteggio, 1);
  return (stato == 0 && conteggio > 0) ? 1 : 0;
}

int mousepremuto() {
  if (mousespremuto() == 0) return 0;
  return mousedpremuto();
}

int getmouse(int x, int y, int x1, int y1) {
  int kx, ky;
  // Position is read once, so both axes are tested against the same moment.
  coordmouse(kx, ky);
  if (kx < x) return 0;
  if (kx > x1) return 0;
  if (ky < y) return 0;
  if (ky > y1) return 0;
  return 1;
}

int mousepulsanti() {
  REGPACK reg{};
  reg.r_ax = 3;
  intr(0x33, &reg);
  // Left as a raw mask: 1 left, 2 right, 3 both.
  return reg.r_bx;
}
