// SPDX-License-Identifier: MIT
#include "support/step_loop.h"

#include <cmath>

#include "app/onde.h"

std::uint64_t step_loop(std::vector<std::uint8_t>& pixels, const Waves& w, int c1, int c2, int cs) {
  std::uint64_t stores = 0;
  const auto put = [&](double x, double y, int colour) {
    pixels[static_cast<int>(y) * 640 + static_cast<int>(x + 23)] = static_cast<std::uint8_t>(colour);
    ++stores;
  };
  const double sum = w.q1 + w.q2;
  double x = 0;
  while (x <= 595) {
    const double y1 = std::sin(w.q1 * 0.01 * x + w.g1 * 0.1) * w.b1 + 160;
    if (y1 > 117 && y1 < 203) put(x, y1, c1);
    const double y2 = std::sin(w.q2 * 0.01 * x + w.g2 * 0.1) * w.b2 + 260;
    if (y2 > 217 && y2 < 303) put(x, y2, c2);
    const double kys = y1 - 160 + y2 - 260 + 390;
    if (kys > 317 && kys < 463) put(x, kys, cs);
    if (!(sum > 0)) break;
    const double next = x + 5 / sum;
    if (next == x) break;
    x = next;
  }
  return stores;
}

void set_current(const Waves& w) { a1 = w.b1, p1 = w.q1, f1 = w.g1, a2 = w.b2, p2 = w.q2, f2 = w.g2; }
void set_previous(const Waves& w) { ka1 = w.b1, kp1 = w.q1, kf1 = w.g1, ka2 = w.b2, kp2 = w.q2, kf2 = w.g2; }
