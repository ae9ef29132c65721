// SPDX-License-Identifier: MIT
// The curve pass's floor: the two sines of every step of the plot of the current values,
// in vector lanes, in blocks of the pass's 256 steps, x filled from the pass's own exact
// step runs, so that no chain of additions slows it. Gives a value of the sines, for the
// caller to keep from the optimiser.
#pragma once
#include <algorithm>
#include <cstdint>

#include "app/onde.h"
#include "platform/numbers/step_runs.h"
#include "platform/numbers/vector_sine.h"

inline double bare_vector_sines() {
  constexpr int kBlock = 256;
  const double slope1 = p1 * 0.01, offset1 = f1 * 0.1, slope2 = p2 * 0.01, offset2 = f2 * 0.1;
  double xs[kBlock], args1[kBlock], args2[kBlock], s1[kBlock], s2[kBlock];
  double acc = 0;
  const platform::StepSequence steps(5 / (p1 + p2), 595);
  for (std::uint64_t first = 0; first < steps.size();) {
    const int n = static_cast<int>(std::min<std::uint64_t>(kBlock, steps.size() - first));
    steps.fill(first, n, xs);
    first += n;
    for (int i = 0; i < n; ++i) args1[i] = slope1 * xs[i] + offset1, args2[i] = slope2 * xs[i] + offset2;
    platform::vector_sines(args1, s1, n);
    platform::vector_sines(args2, s2, n);
    acc += s1[n - 1] + s2[n - 1];
  }
  return acc;
}
