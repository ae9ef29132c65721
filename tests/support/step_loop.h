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

// Puts the values in the current and in the previous wave globals.
void set_current(const Waves& w);
void set_previous(const Waves& w);
