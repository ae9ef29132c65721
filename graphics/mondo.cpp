// SPDX-License-Identifier: MIT
#include "graphics/mondo.h"

#include <climits>
#include <cmath>

#include "platform/numbers/extended.h"
#include "platform/pc/graphics.h"
#include "platform/pc/speaker.h"

// Maps world coordinates to screen pixels through one shared window, and adds small angle,
// distance and sound helpers. f_window sets the scales and offsets that the drawing calls use, so
// it comes before them. Each line leaves its end point in xto and yto, from which f_lineto goes
// on.
double lx, ly, xto, yto, ax, ay;

static const double pi = 3.141592653589793;

using platform::Real;

// Colonna o riga di un valore esteso, troncata verso lo zero; 0 se non sta in un int.
static int troncato(Real v, int& ok) {
  // Written as a negated range test so that NaN fails too. The limits are one unit wider than int
  // because truncation brings a value such as INT_MAX + 0.5 back into range.
  if (!(v > Real(INT_MIN) - 1 && v < Real(INT_MAX) + 1)) {
    ok = 0;
    return 0;
  }
  return (int)v;
}

static int mappa(double kx, double ky, int& px, int& py) {
  int ok = 1;
  px = troncato(Real(kx) * lx - ax, ok);
  py = troncato(Real(ky) * ly - ay, ok);
  return ok;
}

void f_window(double kx0, double ky0, double kx1, double ky1) {
  // A zero extent would divide by zero below; the previous window stays in force.
  if (kx1 == kx0 || ky1 == ky0) return;
  lx = (double)(Real(640) / (Real(kx1) - kx0));
  ly = (double)(Real(480) / (Real(ky1) - ky0));
  // Uses the scale already rounded to double, the same one mappa multiplies by. For x from -10 to
  // 10, lx is 32 and ax is -320, so world 0 falls on column 320.
  ax = (double)(Real(kx0) * lx);
  ay = (double)(Real(ky0) * ly);
}

void f_putpixel(double kx0, double ky0, int color) {
  int x, y;
  if (mappa(kx0, ky0, x, y)) putpixel(x, y, color);
}

void f_line(double kx0, double ky0, double kx1, double ky1) {
  int x0, y0, x1, y1;
  if (mappa(kx0, ky0, x0, y0) && mappa(kx1, ky1, x1, y1)) line(x0, y0, x1, y1);
  // The last point moves even when the line was not drawn, so a following f_lineto starts from the
  // requested end.
  xto = kx1;
  yto = ky1;
}

void f_lineto(double kx0, double ky0) { f_line(xto, yto, kx0, ky0); }

void beep() {
  sound(1000);
  delay(100);
  nosound();
}

float grad_rad(float gradi) { return (float)(Real(gradi) * pi / 180); }

float rad_grad(float radianti) { return (float)(Real(radianti) * 180 / pi); }

float distanza(float x1, float y1, float h1, float x2, float y2, float h2) {
  Real dx = Real(x1) - x2, dy = Real(y1) - y2, dh = Real(h1) - h2;
  return (float)std::sqrt((double)((dx * dx + dy * dy) + dh * dh));
}

void rotax(float x, float y, float x0, float y0, float angle, float& x1, float& y1) {
  float angolo = grad_rad(angle);
  float alfacos = (float)std::cos((double)angolo);
  float alfasin = (float)std::sin((double)angolo);
  // The source point is passed by value, so a caller may give the same variables as input and
  // output.
  x1 = (float)(((Real(x) - x0) * alfacos - (Real(y) - y0) * alfasin) + x0);
  y1 = (float)(((Real(x) - x0) * alfasin + (Real(y) - y0) * alfacos) + y0);
}
