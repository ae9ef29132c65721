// SPDX-License-Identifier: MIT
// Where a rotation of the circle by a fixed angle lands in an arc: the points
// start + k * step (in turns, modulo one turn) for k = 0, 1, ... that fall in
// [low, low + width], found without visiting the points between, exactly in the
// fixed-point arithmetic of Turns.
//
// The first such k comes from a Euclid-like descent on the step; after it, the gaps
// between consecutive points in the arc take at most three values, r1, r2 and r1 + r2
// (the three-gap theorem), so each further point costs a few operations.
#pragma once

#include <cstdint>

#include "platform/numbers/turns.h"

namespace platform {

// The first k in [0, count) with start + k * step in [low, low + width], or count.
std::uint64_t first_in_arc(Turns step, Turns start, Turns low, Turns width, std::uint64_t count);

// The k in [0, count) with start + k * step in [low, low + width], in increasing order.
class ArcHits {
 public:
  ArcHits(Turns step, Turns start, Turns low, Turns width, std::uint64_t count);
  // The next such k, or count when none is left.
  std::uint64_t next();

 private:
  Turns step_, start_, low_, width_;
  std::uint64_t count_;
  std::uint64_t current_;  // the last k given, or count_ before the first
  bool started_ = false;
  // The least j >= 1 whose j * step is within width ahead (r1) or behind (r2), with
  // those displacements; count_ when there is none below count_. Found at the second
  // point: many searches stop at the first.
  void find_gaps();
  bool gaps_found_ = false;
  std::uint64_t ahead_, behind_;
  Turns ahead_by_ = 0, behind_by_ = 0;
};

}  // namespace platform
