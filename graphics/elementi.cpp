// SPDX-License-Identifier: MIT
#include "graphics/elementi.h"

#include "platform/pc/graphics.h"

// L'interno e poi la cornice di tre righe, che copre tutto il resto: ridisegnata
// com'era, la cornice non cambia nessun punto.
void barra(int x1, int y1, int x2, int y2) {
  // Expects the first corner above and left of the second: every inset below moves inward only
  // then. For a panel from (0, 0) to (100, 50) this fill covers columns 3-97 and rows 3-47, and
  // the three outlines take the border pixels 0, 1 and 2.
  setfillstyle(1, 0);
  bar(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
  setcolor(2);
  rectangle(x1, y1, x2, y2);
  setcolor(3);
  rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  setcolor(4);
  rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
}

void opzione(int x, int y, int lung, const char* stringa, int light) {
  int tempcolor;
  int col1, col3, col4;

  // Swapping the two edge colours turns the relief round: 3 on top and left with 1 on right and
  // bottom looks raised, the reverse looks sunken. Any non-zero light counts as pressed, and the
  // label also goes from colour 4 to 6.
  if (light == 0) {
    col3 = 3;
    col1 = 1;
    col4 = 4;
  } else {
    col3 = 1;
    col1 = 3;
    col4 = 6;
  }
  tempcolor = getcolor();
  setcolor(col3);
  line(x + 3, y + 3, x + lung - 3, y + 3);
  line(x + 3, y + 3, x + 3, y + 17);
  line(x + 1, y + 1, x + lung - 1, y + 1);
  line(x + 1, y + 1, x + 1, y + 19);
  line(x + 2, y + 2, x + lung - 2, y + 2);
  line(x + 2, y + 2, x + 2, y + 18);
  // Drawn after the top and left edges, so this colour wins the corner pixels that both sets of
  // lines share, at top right and bottom left.
  setcolor(col1);
  line(x + lung - 3, y + 17, x + lung - 3, y + 3);
  line(x + lung - 3, y + 17, x + 3, y + 17);
  line(x + lung - 1, y + 19, x + lung - 1, y + 1);
  line(x + lung - 1, y + 19, x + 1, y + 19);
  line(x + lung - 2, y + 18, x + lung - 2, y + 2);
  line(x + lung - 2, y + 18, x + 2, y + 18);
  setfillstyle(1, 2);
  // The face has to be filled before the label is written, or it would cover it.
  bar(x + 4, y + 4, x + lung - 4, y + 16);
  setcolor(col4);
  outtextxy(x + 7, y + 7, stringa);
  setcolor(0);
  rectangle(x, y, x + lung, y + 20);
  setcolor(tempcolor);
}

// lung does not affect the size of the window, which comes from the two corners alone. It only
// shifts the title: with x = 100 and lung = 20 the text starts at column 138.
void finestra(int x, int y, int x1, int y1, int lung, const char* stringa) {
  int tempcolor;

  tempcolor = getcolor();
  setcolor(15);
  rectangle(x + 1, y + 1, x1 - 1, y1 - 1);
  rectangle(x + 2, y + 2, x1 - 2, y1 - 2);
  setfillstyle(1, 1);
  bar(x + 4, y + 19, x1 - 4, y1 - 4);
  setfillstyle(1, 9);
  // The title strip starts at x + 19 because columns x + 4 to x + 18 belong to the close box drawn
  // further down.
  bar(x + 19, y + 4, x1 - 4, y + 18);
  setcolor(0);
  // Must follow the fills: it overdraws the first row of the body, y + 19, to separate it from the
  // title strip.
  line(x + 4, y + 19, x1 - 4, y + 19);
  rectangle(x, y, x1, y1);
  rectangle(x + 3, y + 3, x1 - 3, y1 - 3);
  setcolor(3);
  line(x + 4, y + 4, x + 18, y + 4);
  line(x + 4, y + 4, x + 4, y + 18);
  line(x + 5, y + 5, x + 17, y + 5);
  line(x + 5, y + 5, x + 5, y + 17);
  setcolor(1);
  line(x + 18, y + 18, x + 18, y + 4);
  line(x + 18, y + 18, x + 4, y + 18);
  line(x + 17, y + 17, x + 5, y + 17);
  line(x + 17, y + 17, x + 17, y + 5);
  setfillstyle(1, 2);
  bar(x + 6, y + 6, x + 16, y + 16);
  setcolor(4);
  outtextxy(x + lung + 18, y + 8, stringa);
  setcolor(tempcolor);
}

void stemma(int x, int y) {
  if (x == 0 && y == 0) {
    x = 640;
    y = 450;
  }
  setfillstyle(1, 8);
  setcolor(8);
  pieslice(x - 17, y + 17, 0, 360, 12);
  setfillstyle(1, 7);
  setcolor(7);
  // The discs go from largest to smallest, each covering the middle of the one before, so that
  // only one-pixel rings of colours 8 and 7 remain. Line and fill colours match so that the slice
  // outline does not show.
  pieslice(x - 17, y + 17, 0, 360, 11);
  setfillstyle(1, 0);
  setcolor(0);
  pieslice(x - 17, y + 17, 0, 360, 10);
  setcolor(8);
  line(x - 27, y + 22, x - 17, y + 12);
  line(x - 20, y + 22, x - 10, y + 12);
  line(x - 17, y + 12, x - 17, y + 19);
  line(x - 20, y + 22, x - 20, y + 15);
  line(x - 10, y + 12, x - 10, y + 22);
  line(x - 13, y + 15, x - 13, y + 22);
  line(x - 13, y + 22, x - 10, y + 22);
  setfillstyle(1, 7);
  // Each fill spreads until it meets colour 8, so the lines above must close both shapes around
  // these seed points. With the default position the seeds are (622, 464) and (629, 464).
  floodfill(x - 18, y + 14, 8);
  floodfill(x - 11, y + 14, 8);
}
