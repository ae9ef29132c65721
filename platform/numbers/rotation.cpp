// SPDX-License-Identifier: MIT
#include "platform/numbers/rotation.h"

#include <algorithm>

namespace platform {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Whole numbers below 2^192, three 64-bit words, least significant first.
struct U192 {
  u64 w[3];
};

U192 multiply(u128 a, u64 b) {
  const u128 low = static_cast<u128>(static_cast<u64>(a)) * b;
  const u128 high = static_cast<u128>(static_cast<u64>(a >> 64)) * b + (low >> 64);
  return {{static_cast<u64>(low), static_cast<u64>(high), static_cast<u64>(high >> 64)}};
}

U192 add(U192 x, u128 y) {
  const u128 low = static_cast<u128>(x.w[0]) + static_cast<u64>(y);
  const u128 middle = static_cast<u128>(x.w[1]) + static_cast<u64>(y >> 64) + (low >> 64);
  return {{static_cast<u64>(low), static_cast<u64>(middle), x.w[2] + static_cast<u64>(middle >> 64)}};
}

bool less(U192 x, U192 y) {
  for (int i = 2; i >= 0; --i)
    if (x.w[i] != y.w[i]) return x.w[i] < y.w[i];
  return false;
}

// x - y for y <= x.
U192 subtract(U192 x, U192 y) {
  U192 d{};
  u64 borrow = 0;
  for (int i = 0; i < 3; ++i) {
    const u64 yi = y.w[i] + borrow;
    borrow = (yi < borrow) || (x.w[i] < yi);
    d.w[i] = x.w[i] - yi;
  }
  return d;
}

double to_double(U192 x) {
  return (static_cast<double>(x.w[2]) * 0x1p64 + static_cast<double>(x.w[1])) * 0x1p64 + static_cast<double>(x.w[0]);
}

constexpr u64 kNone = ~u64{0};

// The least q with a * q >= n, when it is below 2^62; kNone otherwise.
u64 ceil_quotient(U192 n, u128 a) {
  if (!less(n, multiply(a, u64{1} << 62))) return kNone;
  // The estimate is short of the answer by a few units at most (relative errors of a
  // few 2^-53); close in from below with the exact rest.
  const double estimate = to_double(n) / static_cast<double>(a);
  u64 q = static_cast<u64>(std::max(0.0, estimate - estimate * 0x1p-50 - 2));
  for (U192 product = multiply(a, q); less(product, n); product = multiply(a, q)) {
    const double rest = to_double(subtract(n, product)) / static_cast<double>(a);
    q += rest > 2 ? static_cast<u64>(rest - 1) : 1;
  }
  return q;
}

// The least k < cap with (a * k) mod m in [l, r], where m = m1 + 1 (m1 = 2^128 - 1 for
// a whole turn), 0 < a <= m1 and 0 < l <= r <= m1; kNone if there is none.
u64 first_multiple(u128 a, u128 m1, u128 l, u128 r, u64 cap) {
  if (cap == 0) return kNone;
  const u128 k0 = (l - 1) / a + 1;  // the least k with a * k >= l
  if (k0 >= cap) return kNone;
  const u128 below = a * (k0 - 1);  // < l, so without wrapping
  if (a <= r - below) return static_cast<u64>(k0);
  // No multiple of a lies in [l, r]. After t wraps, a * k - m * t is in [l, r] exactly
  // when (m * t) mod a is in [a - r mod a, a - l mod a]; the least such t gives the
  // least k, ceil((l + m t) / a).
  const u128 lr = l % a, rr = r % a;
  const u128 mr = (m1 % a + 1) % a;
  if (mr == 0) return kNone;
  const double wraps = static_cast<double>(a) * static_cast<double>(cap) / (static_cast<double>(m1) + 1);
  const u64 tcap = wraps >= 0x1p62 ? u64{1} << 62 : static_cast<u64>(wraps * (1 + 0x1p-40)) + 2;
  const u64 t = first_multiple(mr, a - 1, a - rr, a - lr, tcap);
  if (t == kNone) return kNone;
  // l + m t = l + m1 t + t.
  const U192 n = add(add(multiply(m1, t), l), t);
  const u64 k = ceil_quotient(n, a);
  return k < cap ? k : kNone;
}

}  // namespace

std::uint64_t first_in_arc(Turns step, Turns start, Turns low, Turns width, std::uint64_t count) {
  if (count == 0) return 0;
  // k * step must land in [l, l + width] measured from start.
  const Turns l = low - start;
  if (l == 0 || l + width < l) return 0;  // start itself is in the arc
  if (step == 0) return count;
  const u64 k = first_multiple(step, ~Turns{0}, l, l + width, count);
  return k == kNone ? count : k;
}

ArcHits::ArcHits(Turns step, Turns start, Turns low, Turns width, std::uint64_t count)
    : step_(step), start_(start), low_(low), width_(width), count_(count), current_(count) {
  ahead_ = behind_ = count_;
}

void ArcHits::find_gaps() {
  gaps_found_ = true;
  if (count_ < 2) return;
  const std::uint64_t ahead = first_in_arc(step_, step_, 0, width_, count_ - 1);
  if (ahead < count_ - 1) ahead_ = ahead + 1, ahead_by_ = step_ * ahead_;
  if (width_ > 0) {
    const std::uint64_t behind = first_in_arc(step_, step_, Turns{0} - width_, width_ - 1, count_ - 1);
    if (behind < count_ - 1) behind_ = behind + 1, behind_by_ = Turns{0} - step_ * behind_;
  }
}

std::uint64_t ArcHits::next() {
  if (!started_) {
    started_ = true;
    current_ = first_in_arc(step_, start_, low_, width_, count_);
    return current_;
  }
  if (current_ >= count_) return count_;
  if (!gaps_found_) find_gaps();
  // Where the last point lies in the arc, and which gap reaches the arc again first.
  const Turns at = start_ + step_ * current_ - low_;
  std::uint64_t gap = 0;
  const bool by_ahead = ahead_ < count_ && ahead_by_ <= width_ - at;
  const bool by_behind = behind_ < count_ && behind_by_ <= at;
  if (by_ahead && by_behind) gap = std::min(ahead_, behind_);
  else if (by_ahead) gap = ahead_;
  else if (by_behind) gap = behind_;
  else if (ahead_ < count_ && behind_ < count_) gap = ahead_ + behind_;
  if (gap == 0 || gap >= count_ - current_) {
    // No short gap applies: search from the next point on.
    const std::uint64_t from = current_ + 1;
    const std::uint64_t rest = from < count_ ? first_in_arc(step_, start_ + step_ * from, low_, width_, count_ - from) : 0;
    current_ = from < count_ && rest < count_ - from ? from + rest : count_;
    return current_;
  }
  current_ += gap;
  return current_;
}

}  // namespace platform
