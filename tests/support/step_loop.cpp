// SPDX-License-Identifier: MIT
#include "support/step_loop.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/numbers/step_runs.h"

#include "app/onde.h"

// Computes the two waves and their sum step by step, as a reference for the plot. step_loop walks
// the whole width and stores pixels, while column_steps takes the steps that fall in one column
// and gathers lit rows and extremes, sharing the work among threads. Both use the same formulas
// and the same open row limits, so a change to one must be made in the other too.
std::uint64_t step_loop(std::vector<std::uint8_t>& pixels, const Waves& w, int c1, int c2, int cs) {
  std::uint64_t stores = 0;
  const auto put = [&](double x, double y, int colour) {
    pixels[static_cast<int>(y) * 640 + static_cast<int>(x + 23)] = static_cast<std::uint8_t>(colour);
    ++stores;
  };
  const double sum = w.q1 + w.q2;
  double x = 0;
  while (x <= 595) {
    const double y1 = std::sin(w.q1 * 0.01 * x + w.g1 * 0.1) * w.b1 + 160;
    if (y1 > 117 && y1 < 203) put(x, y1, c1);
    const double y2 = std::sin(w.q2 * 0.01 * x + w.g2 * 0.1) * w.b2 + 260;
    if (y2 > 217 && y2 < 303) put(x, y2, c2);
    const double kys = y1 - 160 + y2 - 260 + 390;
    if (kys > 317 && kys < 463) put(x, kys, cs);
    // A sum that is zero, negative or not a number gives no forward step, so the pass ends after
    // its point at x = 0.
    if (!(sum > 0)) break;
    const double next = x + 5 / sum;
    // A step too small to change x in a double would repeat this point for ever.
    if (next == x) break;
    x = next;
  }
  return stores;
}

void set_current(const Waves& w) { a1 = w.b1, p1 = w.q1, f1 = w.g1, a2 = w.b2, p2 = w.q2, f2 = w.g2; }
void set_previous(const Waves& w) { ka1 = w.b1, kp1 = w.q1, kf1 = w.g1, ka2 = w.b2, kp2 = w.q2, kf2 = w.g2; }

ColumnSteps column_steps(const Waves& w, int column, int threads) {
  const platform::StepSequence sequence(5 / (w.q1 + w.q2), 595);
  // The steps from `first` up to but not including `end` are those whose x + 23 truncates to
  // `column`: column 23 takes x from 0 to just below 1.
  const std::uint64_t first = sequence.first_where([&](double x) { return x + 23 >= column; });
  const std::uint64_t end = sequence.first_where([&](double x) { return x + 23 >= column + 1; });
  std::vector<ColumnSteps> parts(static_cast<std::size_t>(threads));
  const auto run = [&](int t) {
    ColumnSteps& part = parts[static_cast<std::size_t>(t)];
    // A part that gets no steps keeps these infinities, which leave the minimum and maximum
    // unchanged when the parts are merged.
    for (int c = 0; c < 3; ++c) part.least[c] = INFINITY, part.greatest[c] = -INFINITY;
    const auto note = [&](int c, double y, double low, double high) {
      if (y > low && y < high) part.lit[c][static_cast<int>(y)] = true;
      // The extremes take in values outside the row limits too, unlike the lit rows.
      part.least[c] = std::min(part.least[c], y), part.greatest[c] = std::max(part.greatest[c], y);
    };
    // Adding 1 makes the shares cover the whole range, and the clamps below cut the excess: 10
    // steps on 4 threads split as 3, 3, 3 and 1.
    const std::uint64_t share = (end - first) / static_cast<std::uint64_t>(threads) + 1;
    const std::uint64_t from = std::min(end, first + share * static_cast<std::uint64_t>(t));
    const std::uint64_t to = std::min(end, from + share);
    double x[4096];
    for (std::uint64_t k = from; k < to; k += 4096) {
      const int count = static_cast<int>(std::min<std::uint64_t>(4096, to - k));
      sequence.fill(k, count, x);
      for (int i = 0; i < count; ++i) {
        const double y1 = std::sin(w.q1 * 0.01 * x[i] + w.g1 * 0.1) * w.b1 + 160;
        const double y2 = std::sin(w.q2 * 0.01 * x[i] + w.g2 * 0.1) * w.b2 + 260;
        note(0, y1, 117, 203);
        note(1, y2, 217, 303);
        note(2, y1 - 160 + y2 - 260 + 390, 317, 463);
      }
    }
    part.steps = to - from;
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(run, t);
  // The calling thread does share 0, so `threads` must be at least 1. Each thread writes to its
  // own part alone, which needs no lock as long as the merge waits for every join.
  run(0);
  for (std::thread& worker : workers) worker.join();
  ColumnSteps all = parts[0];
  for (std::size_t t = 1; t < parts.size(); ++t) {
    all.steps += parts[t].steps;
    for (int c = 0; c < 3; ++c) {
      all.least[c] = std::min(all.least[c], parts[t].least[c]);
      all.greatest[c] = std::max(all.greatest[c], parts[t].greatest[c]);
      for (int r = 0; r < 480; ++r) all.lit[c][r] = all.lit[c][r] || parts[t].lit[c][r];
    }
  }
  return all;
}
