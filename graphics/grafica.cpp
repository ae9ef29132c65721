// SPDX-License-Identifier: MIT
#include "graphics/grafica.h"

#include <cstdio>
#include <cstdlib>

#include "platform/pc/graphics.h"
#include "platform/pc/terminal.h"

// Starts the graphics screen and loads its 16-entry palettes. The start has to succeed before a
// palette can be set, and a failed start never returns to the caller.
void grafica() {
  int gdriver = 0, gmode;
  int errorcode;

  initgraph(&gdriver, &gmode, "");
  errorcode = graphresult();
  if (errorcode != 0) {
    std::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    std::printf("Press any key to halt:");
    std::fflush(stdout);
    getch();
    std::exit(1);
  }
}

// Rosso, verde e blu (0-63) della tavolozza normale, indice per indice.
static const int tavolozza[16][3] = {
    {0, 0, 0},    {20, 20, 20}, {30, 30, 30}, {42, 42, 42}, {63, 63, 63}, {40, 0, 0},
    {63, 0, 0},   {0, 40, 0},   {0, 63, 0},   {0, 0, 40},   {0, 0, 63},   {40, 40, 0},
    {63, 63, 0},  {40, 0, 40},  {63, 0, 63},  {48, 48, 48},
};

void grafica_palette(int iniz, int fin) {
  int j;

  if (iniz == 0 && fin == 0) {
    // The colours are loaded first, then each index is pointed at the register of the same number.
    for (j = 0; j < 16; j++) setrgbpalette(j, tavolozza[j][0], tavolozza[j][1], tavolozza[j][2]);
    for (j = 0; j < 16; j++) setpalette(j, j);
  }
  if (iniz == 0 && fin == 4) {
    for (j = 0; j < 16; j++) {
      // Equal parts give greys from 3 at index 0 up to 63 at index 15, the top of the component
      // range.
      setrgbpalette(j, 4 * j + 3, 4 * j + 3, 4 * j + 3);
      setpalette(j, j);
    }
  }
  if (iniz == 6 && fin == 8) {
    // Index 0 keeps its colour. Index 1 gets (59, 7, 0), nearly red, and index 15 gets (3, 63, 0),
    // nearly green.
    for (j = 1; j < 16; j++) {
      setrgbpalette(j, 63 - 4 * j, 4 * j + 3, 0);
      setpalette(j, j);
    }
  }
}
