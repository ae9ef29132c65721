// SPDX-License-Identifier: MIT
// The terms of a repeated sum, computed in runs, against the loop that adds the step one
// term at a time: the same bits, the same end, from random starts and steps of every
// scale, steps that tie at a power of two's spacing, sums that stall, and limits hit
// exactly.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/numbers/repeated_sum.h"

namespace {

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct Sequence {
  double start, step, limit;
};

// Both ways, block by block with blocks of `block` terms, up to `most` terms; the first
// difference, or an empty string.
std::string first_difference(const Sequence& s, int block, long most) {
  double x = s.start, y = s.start;
  bool ended = false;
  std::vector<double> out(block), expected(block);
  for (long written = 0; written < most;) {
    const int n = platform::repeated_sums(&x, s.step, s.limit, out.data(), block, &ended);
    int m = 0;
    bool expected_end = false;
    while (m < block) {
      expected[m++] = y;
      const double next = y + s.step;
      if (next == y || !(next <= s.limit)) {
        expected_end = true;
        break;
      }
      y = next;
    }
    if (n != m || ended != expected_end) {
      return "after " + std::to_string(written) + " terms: " + std::to_string(n) + " terms, ended " +
             std::to_string(ended) + "; expected " + std::to_string(m) + ", " + std::to_string(expected_end);
    }
    for (int i = 0; i < n; ++i)
      if (bits_of(out[i]) != bits_of(expected[i])) {
        char text[160];
        std::snprintf(text, sizeof text, "term %ld: %.17g, expected %.17g", written + i, out[i], expected[i]);
        return text;
      }
    if (ended) return "";
    if (bits_of(x) != bits_of(y)) return "the next term differs after " + std::to_string(written + n);
    written += n;
  }
  return "";
}

std::string name(const Sequence& s) {
  char text[160];
  std::snprintf(text, sizeof text, "start %a, step %a, limit %a", s.start, s.step, s.limit);
  return text;
}

TEST(RepeatedSums, TheSameTermsAsAddingTheStepOneTermAtATime) {
  const double spacing = 0x1p-44;  // the spacing of the doubles in [256, 512)
  const Sequence table[] = {
      {0, 5, 595},                  // whole numbers, the limit reached exactly
      {0, 2.5, 595},                //
      {0, 5.0 / 3, 595},            // the pass's steps at small sums
      {0, 5.0 / 40000, 595},        //
      {0, 5.0 / 40959.9, 595},      //
      {0, 595.0 / 7, 595},          // a step that lands on the limit after rounding, or not
      {300, 1.5 * spacing, 400},       // halfway between two doubles at every term: rounding to even
      {300, 2.5 * spacing, 600},       // the same, then no tie from 512 on
      {511.99, 0.75 * spacing, 512.01},  // a tie only below 512
      {90, 1e-14, 100},             // a sum that stops moving
      {1e15, 0.5, 2e15},            // steps of half a unit: no term moves
      {0, 1e300, 595},              // one term
      {0, 0, 595},                  // a step of zero: one term
      {0, NAN, 595},                // not a number
      {0, 5, NAN},                  //
      {0, INFINITY, 595},           //
      {-3, 0.001, 595},             // from below zero through it
      {-DBL_MIN, DBL_MIN / 3, 1},   // tiny terms
      {0, 0x1p-1060, 1e-300},       // terms below the normal doubles
      {1e300, 1e285, DBL_MAX},      // huge terms
  };
  std::vector<Sequence> cases(std::begin(table), std::end(table));
  std::mt19937_64 random(2023);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 300; ++i) {
    // Steps of every scale from the pass's range and beyond, starts anywhere before the
    // limit, and now and then a step of a few bits (that may tie) or a start of 0.
    const double step = std::pow(10.0, -14 + 17 * unit(random));
    const double limit = std::pow(10.0, -2 + 6 * unit(random));
    double start = i % 5 == 0 ? 0 : limit * unit(random);
    double s = step;
    if (i % 7 == 0) s = std::ldexp(std::round(std::ldexp(step, 4 - std::ilogb(step))), std::ilogb(step) - 4);
    if (i % 11 == 0) start = std::nextafter(std::ldexp(1.0, std::ilogb(limit)), 0.0);
    cases.push_back({start, s, limit});
  }
  for (const Sequence& s : cases)
    for (const int block : {1, 3, 256, 1000}) {
      const std::string difference = first_difference(s, block, 200000);
      EXPECT_EQ(difference, "") << name(s) << ", blocks of " << block;
    }
}

TEST(RepeatedSums, ANegativeStepGoesOnAsTheLoopDoes) {
  EXPECT_EQ(first_difference({595, -0.25, 595}, 256, 5000), "");
  EXPECT_EQ(first_difference({1, -1e-300, 595}, 7, 5000), "");
}

}  // namespace
