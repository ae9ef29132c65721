// SPDX-License-Identifier: MIT
#include "app/misura.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/cifre.h"
#include "app/extra.h"
#include "app/finestra.h"
#include "app/onde.h"
#include "app/pagina.h"
#include "mouse/mouse.h"
#include "platform/core/command_keys.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/sine.h"
#include "platform/pc/console.h"
#include "platform/pc/dos.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/screen.h"

// Lays a measuring line over the plotted waves, working from a copy of the screen taken before the
// line is drawn. Each redraw puts back the columns it covered last time, then draws marker and
// line and rewrites the readings; at the end the same columns and the whole panel are restored. So
// inizia must run before disegna, and finisci last. The loop in misura turns clicks, pointer moves
// and keys into new values of cursore and segno.
int misura_attiva;

namespace {

// La linea va dalla prima riga dentro la 1a banda all'ultima dentro la 3a; le letture
// stanno nelle righe 4, 5 e 6 del pannello delle equazioni, dalla colonna 25 alla cornice.
const int prima_colonna = 23, ultima_colonna = 618, riga_alta = 118, riga_bassa = 462;
const int colore_linea = 12, colore_segno = 14;
const int pannello[4] = {180, 40, 450, 100};
const std::size_t caratteri = 32;

std::uint8_t copia[platform::kScreenWidth * platform::kScreenHeight];
int ultima = (prima_colonna + ultima_colonna) / 2;
int cursore, segno;
int disegnate[2] = {-1, -1};

// The plane is wider than the range of the line: a click at x = 12 is on it, and colonna_di brings
// it to 23.
int sul_piano(int x, int y) { return x >= 10 && x <= 630 && y >= 110 && y <= 470; }

int colonna_di(int x) {
  if (x < prima_colonna) return prima_colonna;
  if (x > ultima_colonna) return ultima_colonna;
  return x;
}

// Con un decimale, o a `cifre` cifre significative.
std::string con_segno(double v, int cifre) {
  const std::string numero = scritto(v, 1, cifre);
  // The sign is chosen from the written text, not from v, so a positive value that rounds to 0
  // gets no plus.
  return (std::strtod(numero.c_str(), nullptr) > 0 ? "+" : "") + numero;
}

void rimetti(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) putpixel(x, y, copia[y * platform::kScreenWidth + x]);
}

void riga(int numero, const std::string& testo) {
  gotoxy(25, numero);
  console_write(testo.substr(0, caratteri).c_str());
}

void disegna() {
  // Both old columns are restored before either new line is drawn; otherwise putting back the old
  // line could erase a marker just set on its column.
  for (int& c : disegnate) {
    if (c >= 0) rimetti(c, riga_alta, c, riga_bassa);
    c = -1;
  }
  if (segno >= 0) {
    setcolor(colore_segno);
    line(segno, riga_alta, segno, riga_bassa);
    disegnate[0] = segno;
  }
  setcolor(colore_linea);
  line(cursore, riga_alta, cursore, riga_bassa);
  disegnate[1] = cursore;
  setfillstyle(1, 0);
  bar(pannello[0] + 3, pannello[1] + 3, pannello[2] - 3, pannello[3] - 3);
  riga(4, tempo_della_colonna(cursore));
  riga(5, altezze_della_colonna(cursore));
  if (segno >= 0) riga(6, intervallo(segno, cursore));
}

void inizia(int colonna) {
  std::memcpy(copia, platform::screen().pixels.data(), sizeof copia);
  int x, y;
  coordmouse(x, y);
  if (colonna >= 0) cursore = colonna_di(colonna);
  else cursore = colonna_di(sul_piano(x, y) ? x : ultima);
  segno = -1;
  misura_attiva = 1;
  pagina_strumenti();
  disegna();
}

void finisci() {
  for (const int c : disegnate)
    if (c >= 0) rimetti(c, riga_alta, c, riga_bassa);
  disegnate[0] = disegnate[1] = -1;
  rimetti(pannello[0], pannello[1], pannello[2], pannello[3]);
  ultima = cursore;
  misura_attiva = 0;
  pagina_strumenti();
}

void sposta(int colonne) {
  cursore = colonna_di(cursore + colonne);
  disegna();
}

}  // namespace

std::string tempo_della_colonna(int colonna) {
  return "t=" + platform::format_number(a_decimali((colonna - prima_colonna) * ms_per_colonna(), 2)) + "ms";
}

// Le curve come le disegna la passata chiara; altezze sopra gli assi, in su positive.
std::string altezze_della_colonna(int colonna) {
  const double x = colonna - prima_colonna;
  const double y1 = platform::sine(pulsazione_vista(p1) * 0.01 * x + f1 * 0.1) * a1 + yo1;
  const double y2 = platform::sine(pulsazione_vista(p2) * 0.01 * x + f2 * 0.1) * a2 + yo2;
  // Offsets from the axes add up: with y1 = 150 and y2 = 265 the sum lies at row -10 + 5 + 390 =
  // 385, and the heights read +10, -5 and +5.
  const double kys = y1 - yo1 + y2 - yo2 + ys;
  return nella_riga(
      [&](int cifre) {
        return "1:" + con_segno(yo1 - y1, cifre) + " 2:" + con_segno(yo2 - y2, cifre) + " s:" + con_segno(ys - kys, cifre);
      },
      caratteri);
}

std::string intervallo(int da, int a) {
  const double ms = std::abs(a - da) * ms_per_colonna();
  std::string testo = "dt=" + platform::format_number(a_decimali(ms, 2)) + "ms";
  // With both columns equal the interval is 0 and the division is skipped; 5 ms gives 1000 / 5 =
  // 200 Hz.
  if (ms > 0) testo += " " + platform::format_number(a_cifre(1000 / ms, 4)) + "Hz";
  return testo;
}

void misura_mostra(int colonna) {
  if (onde_date == 0) return;
  inizia(colonna);
}

int misura(int colonna, platform::Event& resto) {
  if (onde_date == 0) return 0;
  esplora_disegna();  // un cambio ancora da disegnare va sullo schermo che si copia
  platform::take_escape();
  inizia(colonna);
  int prima_x, prima_y;
  // The pointer is followed only when it has moved from here; a still pointer would otherwise pull
  // the line back after an arrow key.
  coordmouse(prima_x, prima_y);
  int esito = 0, fine = 0;
  while (!fine) {
    // Le pressioni dall'ultima domanda, con dove e' stata l'ultima: nessuna si perde.
    REGPACK reg{};
    // Service 5 of the mouse interrupt, asked with BX = 0 for the left button: bit 0 of AX tells
    // if it is down, BX counts presses, CX and DX hold the place.
    reg.r_ax = 5;
    intr(0x33, &reg);
    const int giu = reg.r_ax & 1;
    if (reg.r_bx > 0) {
      const int px = (std::int16_t)reg.r_cx, py = (std::int16_t)reg.r_dx;
      if (!sul_piano(px, py)) break;
      cursore = segno = colonna_di(px);
      disegna();
    }
    int x, y;
    coordmouse(x, y);
    // A pressed button lets the drag go on outside the plane, with the column clamped; without it
    // the line stays where the pointer left.
    if ((x != prima_x || y != prima_y) && (giu || sul_piano(x, y)) && colonna_di(x) != cursore) sposta(colonna_di(x) - cursore);
    prima_x = x, prima_y = y;
    if (platform::take_escape()) break;
    platform::Event tasto;
    while (!fine && platform::take_command_key(tasto)) {
      const int passi = tasto.shift ? 10 : 1;
      switch (tasto.key) {
        case platform::Key::kLeft:
          sposta(-passi);
          break;
        case platform::Key::kRight:
          sposta(passi);
          break;
        case platform::Key::kEnter:
          segno = cursore;
          disegna();
          break;
        case platform::Key::kF5:
        case platform::Key::kF6:
        case platform::Key::kF7:
          rispondi_al_tasto(tasto);  // i suoni
          break;
        case platform::Key::kF8:
          fine = 1;
          break;
        case platform::Key::kUp:
        case platform::Key::kDown:
        case platform::Key::kF4:
        case platform::Key::kF9:
          // The key is answered by the caller, once finisci has restored the screen.
          resto = tasto;
          esito = fine = 1;
          break;
        default:
          break;
      }
    }
  }
  finisci();
  return esito;
}

// Resets the state without touching the screen; inizia sets cursore and segno itself.
void misura_azzera() {
  misura_attiva = 0;
  ultima = (prima_colonna + ultima_colonna) / 2;
  disegnate[0] = disegnate[1] = -1;
}
