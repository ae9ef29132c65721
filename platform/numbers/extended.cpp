// SPDX-License-Identifier: MIT
#include "platform/numbers/extended.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

using u128 = unsigned __int128;

// The argument must not be zero, as the builtin is undefined there; rounded() returns earlier for
// zero. A value of 1 gives 127.
int leading_zeros(u128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  if (high != 0) return __builtin_clzll(high);
  return 64 + __builtin_clzll(static_cast<std::uint64_t>(v));
}

// Both zeros give 0, which makes -0 and +0 compare equal.
int sign_of(bool negative, bool zero) { return zero ? 0 : (negative ? -1 : 1); }

}  // namespace

Extended::Extended(double d) {
  negative_ = std::signbit(d);
  // The kind is already zero by default, and the sign of -0 has been stored.
  if (d == 0) return;
  if (std::isnan(d)) {
    kind_ = Kind::kNaN;
  } else if (std::isinf(d)) {
    kind_ = Kind::kInfinite;
  } else {
    int e = 0;
    const double m = std::frexp(std::fabs(d), &e);  // [0.5, 1), exact
    kind_ = Kind::kFinite;
    // Scaling [0.5, 1) by 2^64 sets the top bit and loses nothing. For 1.0, m is 0.5 and e is 1,
    // giving significand 2^63 and exponent -63.
    significand_ = static_cast<std::uint64_t>(std::ldexp(m, 64));
    exponent_ = e - 64;
  }
}

Extended Extended::special(Kind kind, bool negative) {
  Extended r;
  r.kind_ = kind;
  r.negative_ = negative;
  return r;
}

// magnitude × 2^exponent, plus a nonzero fraction below its last bit when sticky.
Extended Extended::rounded(bool negative, int exponent, u128 magnitude, bool sticky) {
  if (magnitude == 0) return special(Kind::kZero, negative);
  // Moves the leading one to bit 127, so the upper half is a normalised significand. Magnitude 1
  // with exponent 0 shifts by 127 and ends as 2^63 with exponent -63.
  const int shift = leading_zeros(magnitude);
  magnitude <<= shift;
  auto top = static_cast<std::uint64_t>(magnitude >> 64);
  const auto low = static_cast<std::uint64_t>(magnitude);
  const bool half = (low >> 63) != 0;
  const bool rest = (low << 1) != 0 || sticky;
  int result_exponent = exponent - shift + 64;
  // Above half rounds up; exactly half rounds up only when the last kept bit is odd.
  if (half && (rest || (top & 1) != 0)) {
    // An all-ones significand wraps to 0 when incremented; the true value 2^64 is stored as 2^63
    // with the exponent one higher.
    if (++top == 0) {
      top = std::uint64_t{1} << 63;
      ++result_exponent;
    }
  }
  Extended r;
  r.kind_ = Kind::kFinite;
  r.negative_ = negative;
  r.exponent_ = result_exponent;
  r.significand_ = top;
  return r;
}

int Extended::compare_magnitudes(Extended a, Extended b) {
  // NaN would rank with infinity here, so the operators deal with NaN before comparing.
  const auto rank = [](Kind k) { return k == Kind::kZero ? 0 : (k == Kind::kFinite ? 1 : 2); };
  if (rank(a.kind_) != rank(b.kind_)) return rank(a.kind_) < rank(b.kind_) ? -1 : 1;
  if (a.kind_ != Kind::kFinite) return 0;
  // Exponents can decide first because every finite significand has its top bit set.
  if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
  if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
  return 0;
}

// |big| ≥ |small|, both finite and nonzero. Both significands get 63 bits of room
// below them, so an aligned difference keeps far more than the 65 bits rounding needs;
// bits shifted out of the smaller one only make the result sticky.
Extended Extended::add_magnitudes(Extended big, Extended small, bool subtract) {
  // Shifting by 63 rather than 64 leaves bit 127 free for the carry of a sum.
  const u128 b = static_cast<u128>(big.significand_) << 63;
  u128 s = static_cast<u128>(small.significand_) << 63;
  const long long distance = static_cast<long long>(big.exponent_) - small.exponent_;
  bool sticky = false;
  // The shifted significand is below 2^127, so at this distance all of it falls below the last
  // bit. The branch also avoids shifts of 128 or more, which are undefined.
  if (distance >= 127) {
    s = 0;
    sticky = true;
  } else if (distance > 0) {
    sticky = (s & ((u128{1} << distance) - 1)) != 0;
    s >>= distance;
  }
  // A sticky subtrahend is slightly larger than s: borrow one and keep the fraction.
  const u128 magnitude = subtract ? b - s - (sticky ? 1 : 0) : b + s;
  // Exact cancellation gives +0, whichever operand was negative.
  if (subtract && magnitude == 0 && !sticky) return special(Kind::kZero, false);
  return rounded(big.negative_, big.exponent_ - 63, magnitude, sticky);
}

Extended operator+(Extended a, Extended b) {
  using Kind = Extended::Kind;
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) return Extended::special(Kind::kNaN, false);
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kInfinite) {
    if (a.kind_ == Kind::kInfinite && b.kind_ == Kind::kInfinite && a.negative_ != b.negative_)
      return Extended::special(Kind::kNaN, false);
    return a.kind_ == Kind::kInfinite ? a : b;
  }
  if (a.kind_ == Kind::kZero && b.kind_ == Kind::kZero)
    return Extended::special(Kind::kZero, a.negative_ && b.negative_);
  if (a.kind_ == Kind::kZero) return b;
  if (b.kind_ == Kind::kZero) return a;
  const bool subtract = a.negative_ != b.negative_;
  // The larger magnitude goes first, so the difference cannot wrap below zero and the result takes
  // its sign.
  return Extended::compare_magnitudes(a, b) >= 0 ? Extended::add_magnitudes(a, b, subtract)
                                                 : Extended::add_magnitudes(b, a, subtract);
}

Extended operator-(Extended a, Extended b) { return a + (-b); }

Extended Extended::operator-() const {
  Extended r = *this;
  r.negative_ = !r.negative_;
  return r;
}

Extended operator*(Extended a, Extended b) {
  using Kind = Extended::Kind;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) return Extended::special(Kind::kNaN, false);
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kInfinite) {
    if (a.kind_ == Kind::kZero || b.kind_ == Kind::kZero) return Extended::special(Kind::kNaN, false);
    return Extended::special(Kind::kInfinite, negative);
  }
  if (a.kind_ == Kind::kZero || b.kind_ == Kind::kZero) return Extended::special(Kind::kZero, negative);
  // The product of two 64-bit significands fits in 128 bits exactly, so nothing is sticky.
  return Extended::rounded(negative, a.exponent_ + b.exponent_,
                           static_cast<u128>(a.significand_) * b.significand_, false);
}

// The quotient of the significands to 127 bits: 64 from the first division, 64 more
// from the remainder, the last of them and the final remainder only deciding stickiness.
Extended operator/(Extended a, Extended b) {
  using Kind = Extended::Kind;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) return Extended::special(Kind::kNaN, false);
  if (a.kind_ == b.kind_ && (a.kind_ == Kind::kInfinite || a.kind_ == Kind::kZero))
    return Extended::special(Kind::kNaN, false);
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kZero)
    return Extended::special(Kind::kInfinite, negative);
  if (a.kind_ == Kind::kZero || b.kind_ == Kind::kInfinite)
    return Extended::special(Kind::kZero, negative);
  // Both significands lie in [2^63, 2^64), so q is below 2^65 and still fits after its shift by
  // 63. The joined quotient is scaled by 2^127, which the exponent takes back.
  const u128 dividend = static_cast<u128>(a.significand_) << 64;
  const u128 q = dividend / b.significand_;
  const u128 r = dividend % b.significand_;
  const u128 q2 = (r << 64) / b.significand_;
  const u128 r2 = (r << 64) % b.significand_;
  return Extended::rounded(negative, a.exponent_ - b.exponent_ - 127, (q << 63) | (q2 >> 1),
                           (q2 & 1) != 0 || r2 != 0);
}

bool operator<(Extended a, Extended b) {
  using Kind = Extended::Kind;
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) return false;
  const int sa = sign_of(a.negative_, a.kind_ == Kind::kZero);
  const int sb = sign_of(b.negative_, b.kind_ == Kind::kZero);
  if (sa != sb) return sa < sb;
  const int c = Extended::compare_magnitudes(a, b);
  // For negative numbers the larger magnitude is the smaller value: -3 < -2 holds because the
  // comparison gives 1.
  return sa > 0 ? c < 0 : c > 0;
}

bool operator==(Extended a, Extended b) {
  using Kind = Extended::Kind;
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) return false;
  return sign_of(a.negative_, a.kind_ == Kind::kZero) == sign_of(b.negative_, b.kind_ == Kind::kZero) &&
         Extended::compare_magnitudes(a, b) == 0;
}

// Rounds to a binary format of the given significand bits and exponent range; the
// result is exact in double, also for float's narrower format.
double Extended::to_binary(int precision, int min_exponent, int max_exponent) const {
  const double sign = negative_ ? -1.0 : 1.0;
  if (kind_ == Kind::kNaN) return std::numeric_limits<double>::quiet_NaN();
  if (kind_ == Kind::kInfinite) return sign * std::numeric_limits<double>::infinity();
  if (kind_ == Kind::kZero) return sign * 0.0;
  // The power of two of the leading bit: 1.0 has exponent -63, so its lead is 0.
  const long long lead = static_cast<long long>(exponent_) + 63;
  if (lead > max_exponent) return sign * std::numeric_limits<double>::infinity();
  // A double's 53 bits drop 11. Each power of two below the minimum exponent drops one more, which
  // yields subnormals.
  long long drop = 64 - precision;
  if (lead < min_exponent) drop += min_exponent - lead;  // gradual underflow
  // Beyond 64 dropped bits the value is under half the smallest subnormal. At exactly 64 it can
  // still round up to it, and the test below avoids an undefined 64-bit shift.
  if (drop > 64) return sign * 0.0;
  std::uint64_t kept = drop == 64 ? 0 : significand_ >> drop;
  // Left-aligns the dropped bits in 64 bits, so the top one is the half and the others break ties.
  const u128 below = (static_cast<u128>(significand_) << 64 >> drop) & ~std::uint64_t{0};
  const auto fraction = static_cast<std::uint64_t>(below);
  const bool half = (fraction >> 63) != 0;
  const bool rest = (fraction << 1) != 0;
  if (half && (rest || (kept & 1) != 0)) ++kept;
  const long long scale = exponent_ + drop;
  // Rounding up can carry to 2^precision at the largest exponent. ldexp would not overflow there
  // for float's narrower range, so infinity is chosen here.
  if (lead == max_exponent && kept >> precision != 0)
    return sign * std::numeric_limits<double>::infinity();
  return sign * std::ldexp(static_cast<double>(kept), static_cast<int>(scale));
}

// The cfloat limits assume a significand in [0.5, 1), while lead counts from [1, 2), hence the
// minus one: -1022 to 1023 for double.
Extended::operator double() const { return to_binary(DBL_MANT_DIG, DBL_MIN_EXP - 1, DBL_MAX_EXP - 1); }

Extended::operator float() const {
  // The value already fits float exactly, so the cast does not round a second time.
  return static_cast<float>(to_binary(FLT_MANT_DIG, FLT_MIN_EXP - 1, FLT_MAX_EXP - 1));
}

Extended::operator long long() const {
  if (kind_ != Kind::kFinite) return 0;
  const long long lead = static_cast<long long>(exponent_) + 63;
  if (lead < 0) return 0;
  // -2^63 also lands here, and the minimum is its exact result.
  if (lead > 62) return std::numeric_limits<long long>::min();
  // The shift discards the fraction before the sign is applied, hence truncation toward zero: 2.5
  // has lead 1, shifts by 62 and gives 2, and -2.5 gives -2.
  const auto whole = static_cast<long long>(significand_ >> (63 - lead));
  return negative_ ? -whole : whole;
}

}  // namespace platform
