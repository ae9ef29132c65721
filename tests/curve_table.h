// SPDX-License-Identifier: MIT
// Waves whose plots the curve pass must draw exactly as the step-by-step loop of the
// library's sine does: crests and sums on band edges, values on whole rows, arguments
// beyond the vector sine's range, huge and negative phases, huge amplitudes, and random
// waves from a fixed seed (drawn from the generator's raw numbers, which every C++
// library gives alike, so that the desktop and the page get the same ones).
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

struct CurveCase {
  double b1, q1, g1, b2, q2, g2;
};

inline std::vector<CurveCase> curve_table() {
  const double quarter_turn = 15.707963267948966;  // times 0.1: sin gives exactly 1
  std::vector<CurveCase> cases = {
      {30, 1, 0, 25, 1, 5},                            // an ordinary plot
      {43, 2, quarter_turn, 43, 2, -quarter_turn},     // crests exactly on 203 and 217
      {42.5, 3, 0, -42.5, 3, 0},                       // halves, and a sum on its axis
      {36.5, 1, quarter_turn, 36.5, 1, quarter_turn},  // the sum's crest exactly on 463
      {1, 0.5, 0, 0, 0.7, 0},                          // rows 160 and 260 reached exactly
      {0.5, 4, quarter_turn, 0.25, 8, 0},              // whole rows from below and above
      {-35, 7.5, -12, -41, 3.25, -30},                 // negative amplitudes and phases
      {30, 2, 5e7, 25, 3, -5e7},                       // phases beyond the proven range
      {30, 2, 1e300, 25, 3, -1e20},                    // huge phases of both signs
      {40, 40000, 0, 30, 900, 5},                      // just below the dense columns
      {1e6, 20, 1, -3e9, 30, 2},                       // amplitudes far past the bands
      {30, 1e9, 0, 25, -1e9 + 50, 5},                  // huge pulsations of opposite sign
  };
  std::mt19937_64 random(42);
  const auto pick = [&](double lo, double hi) { return lo + (hi - lo) * static_cast<double>(random() >> 11) * 0x1p-53; };
  for (int i = 0; i < 12; ++i) {
    const double b1 = std::round(pick(-80, 80)), q1 = pick(0, 300), g1 = pick(-100, 100);
    const double b2 = pick(-60, 60), q2 = pick(0, 300), g2 = std::round(pick(-60, 60));
    cases.push_back({b1, q1, g1, b2, q2, g2});
  }
  return cases;
}
