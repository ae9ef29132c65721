// SPDX-License-Identifier: MIT
// Why the runs are exact: let x lie in [2^e, top) with top = 2^(e+1), where the doubles
// are exactly the multiples of unit = 2^(e-52). For any such multiple k * unit, the sum
// k * unit + step, while below top, rounds to the nearest multiple of unit, which is
// k * unit + d with d the multiple of unit nearest to step, the same for every k, unless
// step lies halfway between two multiples (then the rounding to even alternates, and
// the terms are left to the additions). d is x + step - x, both exact. j * d is exact
// while x + j * d < top (it is then j * (d / unit) * unit with a factor below 2^53),
// and so is x + j * d; rounding is monotonic, so a computed x + j * d at or above top
// means the exact one is too.
#include "platform/numbers/repeated_sum.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// The terms after x that are x + j * d for j = 1, 2, ...: at most `room`, all below the
// next power of two and <= limit, written to out; gives how many.
int regular_run(double x, double step, double limit, double* out, int room) {
  if (room <= 0 || !(x >= 0x1p-1000 && x < 0x1p1000) || !(step > 0)) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits &= 0x7ff0000000000000u;  // the exponent alone: 2^e
  double low;
  std::memcpy(&low, &bits, sizeof low);
  const double top = 2 * low, unit = low * 0x1p-52;
  const double first = x + step;
  if (!(first < top)) return 0;
  const double d = first - x;
  if (d == 0 || std::fabs(step - d) * 2 == unit) return 0;
  const auto fits = [&](int j) {
    const double term = x + j * d;
    return term < top && term <= limit;
  };
  // An estimate of the last j that fits, then the exact tests around it.
  const double estimate = std::floor(((limit < top ? limit : top) - x) / d);
  int m = estimate >= room ? room : estimate > 0 ? static_cast<int>(estimate) : 0;
  while (m > 0 && !fits(m)) --m;
  while (m < room && fits(m + 1)) ++m;
  for (int j = 1; j <= m; ++j) out[j - 1] = x + j * d;
  return m;
}

}  // namespace

int repeated_sums(double* x, double step, double limit, double* out, int count, bool* ended) {
  *ended = false;
  int n = 0;
  while (n < count) {
    out[n++] = *x;
    const int run = regular_run(*x, step, limit, out + n, count - n);
    if (run > 0) {
      n += run;
      *x = out[n - 1];
    }
    const double next = *x + step;
    if (next == *x || !(next <= limit)) {
      *ended = true;
      break;
    }
    *x = next;
  }
  return n;
}

}  // namespace platform
