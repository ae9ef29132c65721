// SPDX-License-Identifier: MIT
// The plot's step loop written plainly, one step at a time with the C library's sine: the
// reference the plot's passes are compared with.
#pragma once

#include <cstdint>
#include <vector>

struct Waves {
  double b1, q1, g1, b2, q2, g2;
};

// One pass of the loop into `pixels` (640 x 480 colour indices) with the colours of
// wave 1, wave 2 and their sum; gives the number of pixels it set.
std::uint64_t step_loop(std::vector<std::uint8_t>& pixels, const Waves& w, int c1, int c2, int cs);

// What the loop's steps do in one screen column: the rows they light for each curve
// (wave 1, wave 2, the sum) and each curve's least and greatest value there, from every
// step of the column, the steps split among `threads` threads. The column's x come from
// the step runs, exactly as the loop adds them.
struct ColumnSteps {
  std::uint64_t steps = 0;
  bool lit[3][480] = {};
  double least[3], greatest[3];
};
ColumnSteps column_steps(const Waves& w, int column, int threads);

// Puts the values in the current and in the previous wave globals.
void set_current(const Waves& w);
void set_previous(const Waves& w);
