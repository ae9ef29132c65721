// SPDX-License-Identifier: MIT
// Our graphics library: a 640 x 480 screen of 16 palette colours with the drawing
// operations the program uses. Coordinates are screen pixels, (0, 0) top-left; colours
// are indices 0-15 (larger values use their low four bits). Everything is clipped to
// the screen. After a successful start the drawing colour is 15, the fill is solid in
// colour 15 and the screen is all index 0.
#pragma once

// Result codes of graphresult.
enum graphics_result {
  grOk = 0,
  grNotDetected = -2,  // no display could be opened
};

// Opens the screen. `graphdriver` 0 asks for detection; both numbers are written back
// (driver 9, mode 2: 640 x 480, 16 colours). `pathtodriver` is accepted and unused:
// no driver file is needed.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);

// The result of the last initgraph: grOk, or a negative code.
int graphresult();

// A text naming the error of `errorcode`, with the display's own reason where known.
const char* grapherrormsg(int errorcode);

// Closes the screen. Harmless when it is not open.
void closegraph();

// Writes colour register `colornum` (0-15); components 0-63, 63 full intensity.
void setrgbpalette(int colornum, int red, int green, int blue);

// Points palette entry `colornum` at colour register `color` (both 0-15).
void setpalette(int colornum, int color);

// Selects the fill of bar, pieslice and floodfill: `pattern` 1 is solid (the only
// pattern drawn; others fill solid too) in colour `color`.
void setfillstyle(int pattern, int color);

void setcolor(int color);
int getcolor();

// Fills every pixel with left <= x <= right and top <= y <= bottom; no outline.
void bar(int left, int top, int right, int bottom);

// A one-pixel line in the drawing colour, both end points drawn.
void line(int x1, int y1, int x2, int y2);

// The four lines joining the corner pixels, in the drawing colour.
void rectangle(int left, int top, int right, int bottom);

void putpixel(int x, int y, int color);
int getpixel(int x, int y);

// Draws the strokes of `textstring` (code page 437 bytes) in the drawing colour, one
// 8 x 8 cell per character, the first cell's top-left pixel at (x, y). Pixels between
// the strokes keep their colour.
void outtextxy(int x, int y, const char* textstring);

// A pie slice about (x, y) from `stangle` to `endangle` degrees, counter-clockwise
// from 3 o'clock: filled with the fill, outlined in the drawing colour. 0 to 360 is the
// whole disc.
void pieslice(int x, int y, int stangle, int endangle, int radius);

// Fills with the fill from (x, y) to its four neighbours and on, up to pixels of
// colour `border`.
void floodfill(int x, int y, int border);

namespace platform {

// True between a successful initgraph and closegraph.
bool graphics_active();

}  // namespace platform
