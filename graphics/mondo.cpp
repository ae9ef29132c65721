#include "graphics/mondo.h"

#include <climits>
#include <cmath>

#include "platform/graphics.h"
#include "platform/speaker.h"

double lx, ly, xto, yto, ax, ay;

static const double pi = 3.141592653589793;

// Colonna o riga di un valore esteso, troncata verso lo zero; 0 se non sta in un int.
static int troncato(long double v, int& ok) {
  if (!(v > (long double)INT_MIN - 1 && v < (long double)INT_MAX + 1)) {
    ok = 0;
    return 0;
  }
  return (int)v;
}

static int mappa(double kx, double ky, int& px, int& py) {
  int ok = 1;
  px = troncato((long double)kx * lx - ax, ok);
  py = troncato((long double)ky * ly - ay, ok);
  return ok;
}

void f_window(double kx0, double ky0, double kx1, double ky1) {
  if (kx1 == kx0 || ky1 == ky0) return;
  lx = (double)(640.0L / ((long double)kx1 - kx0));
  ly = (double)(480.0L / ((long double)ky1 - ky0));
  ax = (double)((long double)kx0 * lx);
  ay = (double)((long double)ky0 * ly);
}

void f_putpixel(double kx0, double ky0, int color) {
  int x, y;
  if (mappa(kx0, ky0, x, y)) putpixel(x, y, color);
}

void f_line(double kx0, double ky0, double kx1, double ky1) {
  int x0, y0, x1, y1;
  if (mappa(kx0, ky0, x0, y0) && mappa(kx1, ky1, x1, y1)) line(x0, y0, x1, y1);
  xto = kx1;
  yto = ky1;
}

void f_lineto(double kx0, double ky0) { f_line(xto, yto, kx0, ky0); }

void beep() {
  sound(1000);
  delay(100);
  nosound();
}

float grad_rad(float gradi) { return (float)((long double)gradi * pi / 180); }

float rad_grad(float radianti) { return (float)((long double)radianti * 180 / pi); }

float distanza(float x1, float y1, float h1, float x2, float y2, float h2) {
  long double dx = (long double)x1 - x2, dy = (long double)y1 - y2, dh = (long double)h1 - h2;
  return (float)std::sqrt((double)((dx * dx + dy * dy) + dh * dh));
}

void rotax(float x, float y, float x0, float y0, float angle, float& x1, float& y1) {
  float angolo = grad_rad(angle);
  float alfacos = (float)std::cos((double)angolo);
  float alfasin = (float)std::sin((double)angolo);
  x1 = (float)((((long double)x - x0) * alfacos - ((long double)y - y0) * alfasin) + x0);
  y1 = (float)((((long double)x - x0) * alfasin + ((long double)y - y0) * alfacos) + y0);
}
