// SPDX-License-Identifier: MIT
#include "platform/numbers/step_runs.h"

#include <algorithm>
#include <cmath>

namespace platform {

StepSequence::StepSequence(double step, double limit) {
  double x = 0;
  std::uint64_t n = 0;
  for (;;) {
    const double next = x + step;
    if (next == x || !(next <= limit)) {
      runs_.push_back({n, 1, x, 0});
      size_ = n + 1;
      passes_limit_ = next != x;
      return;
    }
    // The run from x: its binade, in units of its last place u.
    std::uint64_t count = 1;
    const double increment = next - x;  // exact: x <= next <= 2x, or x == 0
    if (x > 0) {
      int exponent;
      std::frexp(x, &exponent);  // x in [2^(exponent-1), 2^exponent)
      const double u = std::ldexp(1.0, exponent - 53);
      const std::uint64_t start_units = static_cast<std::uint64_t>(x / u);
      const std::uint64_t step_units = static_cast<std::uint64_t>(increment / u);
      const std::uint64_t top_units = std::uint64_t{1} << 53;
      count = (top_units - start_units + step_units - 1) / step_units;
      if (limit < std::ldexp(1.0, exponent)) {
        const std::uint64_t limit_units = static_cast<std::uint64_t>(std::floor(limit / u));
        count = std::min(count, (limit_units - start_units) / step_units + 1);
      }
      // Where the increment is halfway between two multiples of u, the first point
      // may take the odd one; from an even point on, the even one is taken.
      if (count > 1 && (x + increment) + step - (x + increment) != increment) count = 1;
    }
    runs_.push_back({n, count, x, increment});
    n += count;
    const double last = x + static_cast<double>(count - 1) * increment;
    x = last + step;
    if (!(x <= limit)) {
      size_ = n;
      passes_limit_ = true;
      return;
    }
  }
}

const StepRun& StepSequence::run_of(std::uint64_t n) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), n,
                                      [](std::uint64_t value, const StepRun& run) { return value < run.first; });
  return *(after - 1);
}

double StepSequence::at(std::uint64_t n) const {
  const StepRun& run = run_of(n);
  return run.start + static_cast<double>(n - run.first) * run.increment;
}

double StepSequence::increment_within(std::uint64_t first, int count) const {
  const StepRun& run = run_of(first);
  return first + static_cast<std::uint64_t>(count) <= run.first + run.count ? run.increment : 0;
}

void StepSequence::fill(std::uint64_t first, int count, double* out) const {
  const StepRun* run = &run_of(first);
  for (int written = 0; written < count; ++run) {
    const std::uint64_t from = first + static_cast<std::uint64_t>(written) - run->first;
    const int here = static_cast<int>(std::min<std::uint64_t>(run->count - from, count - written));
    // The index as a double, exact, and the sum and product as in at(): a loop the
    // compiler can put in vector lanes.
    const double base = static_cast<double>(from);
    for (int i = 0; i < here; ++i) out[written + i] = run->start + (base + i) * run->increment;
    written += here;
  }
}

}  // namespace platform
