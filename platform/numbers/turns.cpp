// SPDX-License-Identifier: MIT
#include "platform/numbers/turns.h"

#include <cmath>

#include "platform/numbers/two_over_pi.h"

namespace platform {

using u64 = std::uint64_t;

// Both factors split in halves of at most 26 bits, after scaling so that the splitting
// cannot overflow.
void exact_product(double a, double b, double& p, double& e) {
  p = a * b;
  int shift_a = 0, shift_b = 0;
  if (std::fabs(a) > 0x1p900) a = std::ldexp(a, -200), shift_a = 200;
  if (std::fabs(b) > 0x1p900) b = std::ldexp(b, -200), shift_b = 200;
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ca = kSplit * a, a_hi = ca - (ca - a), a_lo = a - a_hi;
  const double cb = kSplit * b, b_hi = cb - (cb - b), b_lo = b - b_hi;
  const double scaled = a * b;
  const double error = ((a_hi * b_hi - scaled) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
  e = shift_a + shift_b == 0 ? error : std::ldexp(error, shift_a + shift_b);
}

Turns turns_of(double x) {
  if (x == 0 || !std::isfinite(x)) return 0;
  // x * 2/pi modulo 4, divided by 4: the same bits read as a fraction of a turn.
  const two_over_pi::Fraction product = two_over_pi::times_modulo_four(x);
  const Turns t = (Turns{product.top} << 64) | product.middle;
  return x < 0 ? Turns{0} - t : t;
}

Turns turns_of_product(double a, double b) {
  double p, e;
  exact_product(a, b, p, e);
  return turns_of(p) + turns_of(e);
}

Turns turns_times(Turns t, Turns f) {
  const u64 t1 = static_cast<u64>(t >> 64), t0 = static_cast<u64>(t);
  const u64 f1 = static_cast<u64>(f >> 64), f0 = static_cast<u64>(f);
  using u128 = unsigned __int128;
  const u128 low = static_cast<u128>(t0) * f0, middle1 = static_cast<u128>(t1) * f0, middle2 = static_cast<u128>(t0) * f1;
  const u128 carry = ((low >> 64) + static_cast<u64>(middle1) + static_cast<u64>(middle2)) >> 64;
  return static_cast<u128>(t1) * f1 + (middle1 >> 64) + (middle2 >> 64) + carry;
}

WholeAndTurns split_turns(double high, double low) {
  const double whole = std::floor(high);
  const double rest = high - whole;  // exact
  WholeAndTurns r;
  r.whole = static_cast<std::int64_t>(whole);
  r.fraction = turns_from(rest) + turns_from(low);
  // A low part that takes the sum below zero or past one wraps the fraction.
  if (low < 0 && r.fraction > turns_from(rest)) r.whole -= 1;
  if (low > 0 && r.fraction < turns_from(rest)) r.whole += 1;
  return r;
}

double signed_turns(Turns t) {
  const auto high = static_cast<std::int64_t>(static_cast<u64>(t >> 64));
  const auto low = static_cast<u64>(t);
  // Scaling by powers of two, exact for these magnitudes, as std::ldexp would.
  return static_cast<double>(high) * 0x1p-64 + static_cast<double>(low) * 0x1p-128;
}

Turns turns_from(double fraction) {
  const bool negative = fraction < 0;
  double f = std::fabs(fraction);
  f -= std::floor(f);
  const double whole = f * 0x1p64;  // exact, as the product below
  const double high = std::floor(whole);
  const Turns t = (Turns{static_cast<u64>(high)} << 64) + static_cast<u64>((whole - high) * 0x1p64);
  return negative ? Turns{0} - t : t;
}

}  // namespace platform
