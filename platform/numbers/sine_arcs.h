// SPDX-License-Identifier: MIT
// Where on the circle the sine lies in a given range, as arcs in turns, and the phase
// of a linear argument c * x + d along an arithmetic run of x, with a bound on how far
// the argument as computed in doubles strays from it.
#pragma once

#include <cstdint>

#include "platform/numbers/turns.h"

namespace platform {

// An arc of the circle from `low` for `width` turns, both ends included.
struct Arc {
  Turns low, width;
};

// The arcs where low <= sin(phase) <= high, widened by `margin` at both ends: none, one
// (the whole circle when it covers it) or two, into `arcs`; gives how many.
int sine_arcs(double low, double high, Turns margin, Arc arcs[2]);

// The arc widened by margin at both ends, or the whole circle if that covers it.
Arc widened(Arc arc, Turns margin);

// The phase of c * x + d at x = start + i * increment as `at + i * step`, for i below
// `count`, and a margin that covers the distance between that phase and the one of
// fl(fl(c * x) + d), the argument as computed.
struct LinearPhase {
  Turns at, step, margin;
};
LinearPhase linear_phase(double c, double d, double start, double increment, std::uint64_t count);

// The least double in [low, high] for which a predicate, false then true along the
// doubles, holds; high if it holds nowhere below.
template <typename Predicate>
double least_double_where(double low, double high, Predicate holds);

// The same, searched outward from a guess first: a few steps when the answer is near it.
template <typename Predicate>
double least_double_where(double low, double high, double guess, Predicate holds);

// Ordered keys of doubles: a < b exactly when key(a) < key(b), for non-NaN values.
std::int64_t double_key(double x);
double double_from_key(std::int64_t key);

// The double of the least key in [from, to] that holds, by bisection (of to if none
// below it does).
template <typename Predicate>
double least_key_where(std::int64_t from, std::int64_t to, Predicate holds) {
  while (from < to) {
    const std::int64_t middle = from + (to - from) / 2;
    if (holds(double_from_key(middle))) to = middle;
    else from = middle + 1;
  }
  return double_from_key(from);
}

template <typename Predicate>
double least_double_where(double low, double high, Predicate holds) {
  return least_key_where(double_key(low), double_key(high), holds);
}

template <typename Predicate>
double least_double_where(double low, double high, double guess, Predicate holds) {
  std::int64_t from = double_key(low), to = double_key(high);
  // The answer stays in [from, to]: every key below from fails, and to holds or is high.
  // Steps that double from the guess bracket it; bisection then finds it.
  const std::int64_t start = guess >= low ? (guess <= high ? double_key(guess) : to) : from;
  if (start < to && holds(double_from_key(start))) {
    to = start;
    for (std::int64_t step = 1; from < to; step *= 2) {
      const std::int64_t probe = to - from > step ? to - step : from;
      if (!holds(double_from_key(probe))) {
        from = probe + 1;
        break;
      }
      to = probe;
    }
  } else if (start < to) {
    from = start + 1;
    for (std::int64_t step = 1; to - from > step; step *= 2) {
      const std::int64_t probe = from + step;
      if (holds(double_from_key(probe))) {
        to = probe;
        break;
      }
      from = probe + 1;
    }
  }
  return least_key_where(from, to, holds);
}

}  // namespace platform
