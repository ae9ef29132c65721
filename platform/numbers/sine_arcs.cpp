// SPDX-License-Identifier: MIT
#include "platform/numbers/sine_arcs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr Turns kWhole = ~Turns{0};
// Covers the rounding of asin and of the division by 2 pi: a few units of 2^-52 turn.
constexpr double kAngleSlack = 0x1p-50;

// The phase of an angle in radians given as a double, rounded outward by the slack.
Turns turns_below(double radians) { return turns_from(radians / kTwoPi - kAngleSlack); }

// The arc from a to b radians, a < b, outward rounded.
Arc arc_between(double a, double b) {
  const Turns low = turns_below(a);
  const double span = (b - a) / kTwoPi + 2 * kAngleSlack;
  if (span >= 1) return {0, kWhole};
  return {low, turns_from(span)};
}

}  // namespace

Arc widened(Arc arc, Turns margin) {
  if (margin >= kWhole / 4 || arc.width >= kWhole - 2 * margin) return {0, kWhole};
  return {arc.low - margin, arc.width + 2 * margin};
}

int sine_arcs(double low, double high, Turns margin, Arc arcs[2]) {
  if (!(low <= high) || low > 1 || high < -1) return 0;
  const double pi = kTwoPi / 2;
  int n = 0;
  if (low <= -1 && high >= 1) {
    arcs[n++] = {0, kWhole};
  } else if (high >= 1) {  // around the crest
    const double a = std::asin(low);
    arcs[n++] = arc_between(a, pi - a);
  } else if (low <= -1) {  // around the trough
    const double b = std::asin(high);
    arcs[n++] = arc_between(-pi - b, b);
  } else {
    const double a = std::asin(low), b = std::asin(high);
    arcs[n++] = arc_between(a, b);
    arcs[n++] = arc_between(pi - b, pi - a);
  }
  for (int i = 0; i < n; ++i) arcs[i] = widened(arcs[i], margin);
  if (n == 2 && (arcs[0].width == kWhole || arcs[1].width == kWhole)) {
    arcs[0] = {0, kWhole};
    n = 1;
  }
  return n;
}

LinearPhase linear_phase(double c, double d, double start, double increment, std::uint64_t count) {
  LinearPhase phase;
  phase.at = turns_of_product(c, start) + turns_of(d);
  phase.step = turns_of_product(c, increment);
  // fl(c x) is within half a unit of c x, and fl(fl(c x) + d) within half a unit of
  // fl(c x) + d; both units are at most those of the largest magnitudes on the run.
  const double last = start + static_cast<double>(count > 0 ? count - 1 : 0) * increment;
  const double product = std::fabs(c) * std::max(std::fabs(start), std::fabs(last)) * (1 + 0x1p-50);
  const double sum = product + std::fabs(d);
  const auto unit = [](double v) { return v > 0 ? std::ldexp(1.0, std::ilogb(v) - 52) : 0.0; };
  const double radians = (unit(product) + unit(sum)) / 2;
  // Each of the phases of c * start, c * increment and d is within 6 units of 2^-128
  // turn, and the step's error adds up along the run.
  const Turns rounding = Turns{6} * count + 16;
  if (!(radians / kTwoPi < 0.25)) {
    phase.margin = kWhole / 2;
    return phase;
  }
  phase.margin = turns_from(radians * 0.16) + rounding;  // 0.16 > 1 / (2 pi)
  return phase;
}

std::int64_t double_key(double x) {
  std::int64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits < 0 ? -(bits & INT64_MAX) : bits;
}

double double_from_key(std::int64_t key) {
  const std::int64_t bits = key < 0 ? (-key) | INT64_MIN : key;
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

}  // namespace platform
