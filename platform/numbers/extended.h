// SPDX-License-Identifier: MIT
// Reals with a 64-bit significand, rounded to nearest (ties to even) after every
// operation: the x87's extended format, for compilers whose long double is something
// else (a plain double, or 113-bit quad precision as in WebAssembly).
//
// The exponent is an unbounded int: starting from doubles and floats, no sequence of a
// few operations leaves the format's range, so overflow and underflow happen only when
// a result is rounded to double or float, as they do on the x87. Infinities, NaN and
// signed zeros follow IEEE 754.
#pragma once

#include <cfloat>
#include <cstdint>

namespace platform {

class Extended {
 public:
  Extended() = default;
  Extended(double d);  // exact, as every double is an extended value

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  Extended operator-() const;

  // Comparisons are false whenever a NaN takes part.
  friend bool operator<(Extended a, Extended b);
  friend bool operator>(Extended a, Extended b) { return b < a; }
  friend bool operator==(Extended a, Extended b);

  // Rounded to nearest, with the target's overflow to infinity and gradual underflow.
  explicit operator double() const;
  explicit operator float() const;
  // Truncated toward zero; defined for values strictly between INT64_MIN - 1 and
  // INT64_MAX + 1, like the hardware's conversion.
  explicit operator long long() const;
  explicit operator int() const { return static_cast<int>(static_cast<long long>(*this)); }

 private:
  enum class Kind : std::uint8_t { kZero, kFinite, kInfinite, kNaN };

  Kind kind_ = Kind::kZero;
  bool negative_ = false;
  // A finite value is significand_ × 2^exponent_ with the significand's top bit set.
  int exponent_ = 0;
  std::uint64_t significand_ = 0;

  static Extended special(Kind kind, bool negative);
  static Extended rounded(bool negative, int exponent, unsigned __int128 magnitude, bool sticky);
  static Extended add_magnitudes(Extended big, Extended small, bool subtract);
  static int compare_magnitudes(Extended a, Extended b);
  double to_binary(int precision, int min_exponent, int max_exponent) const;
};

// The type of the world-coordinate arithmetic: the compiler's own long double where it
// is the extended format, ours elsewhere.
#if LDBL_MANT_DIG == 64
using Real = long double;
#else
using Real = Extended;
#endif

}  // namespace platform
