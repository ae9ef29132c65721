// SPDX-License-Identifier: MIT
// Times whole plots (draw_onda, one bright pass) at a table of pulsation sums, on the
// screen of the core with no display open, and prints per sum the min/median/max of
// several runs, after untimed ones (which let a JIT compiler settle), and a hash of
// the plotted screen. The same program built for the
// desktop and for WebAssembly (run under node) gives the page-versus-desktop figures;
// on the desktop, `sse2` plots with the vector sines two lanes wide, as the page's are.
// Below the dense threshold each line also gives bare_ms, the median time of the bare
// vector-sine loop over the plot's arguments (the two sines of every step, x from the
// step runs, in blocks of 256): the floor of the lanes in use.
//   vertamo_plot_times [RUNS] [sse2]
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/curva.h"
#include "app/onde.h"
#include "bench/bare_vector_sines.h"
#include "platform/numbers/step_runs.h"
#include "platform/numbers/vector_sine.h"
#include "platform/pixels/screen.h"

namespace {

struct Sum {
  const char* name;
  double value;
};

const Sum kSums[] = {{"2", 2},       {"100", 100},   {"2500", 2500}, {"10000", 10000}, {"1e6", 1e6},
                     {"1e7", 1e7},   {"1e12", 1e12}, {"1e20", 1e20}, {"DBL_MAX", DBL_MAX}};

// FNV-1a over the colour indices.
std::uint64_t screen_hash() {
  std::uint64_t h = 1469598103934665603ULL;
  for (const std::uint8_t p : platform::screen().pixels) h = (h ^ p) * 1099511628211ULL;
  return h;
}

// Empty bands and the waves of `sum` for a plot.
void prepare(double sum) {
  platform::reset_screen(platform::screen());
  piano_onda();
  a1 = 30, p1 = sum * 0.7, f1 = 0, a2 = 25, p2 = sum * 0.3, f2 = 5;
  if (sum == DBL_MAX) p1 = DBL_MAX, p2 = 0;
  canc_old = 0;
}

volatile double sink;


double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (argc > 2 && std::strcmp(argv[2], "sse2") == 0) platform::use_vector_isa(platform::VectorIsa::kSse2);
  // Both forms of the pass, each often enough to be compiled at its best.
  for (const double sum : {10000.0, 1e6}) prepare(sum), draw_onda();
  for (const Sum& sum : kSums) {
    std::vector<double> ms, bare;
    std::uint64_t hash = 0;
    const bool below_dense = sum.value / 5 < passi_densi;
    for (int run = -1; run < runs; ++run) {
      prepare(sum.value);
      // Short plots are timed over enough repeats (each drawing the same points) to
      // last a few milliseconds.
      const int repeat = std::max(1, static_cast<int>(2e5 / (119 * sum.value)));
      auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < repeat; ++i) draw_onda();
      const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (run >= 0) ms.push_back(elapsed / repeat);
      hash = screen_hash();
      if (!below_dense) continue;
      start = std::chrono::steady_clock::now();
      for (int i = 0; i < repeat; ++i) sink = bare_vector_sines();
      const double floor_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (run >= 0) bare.push_back(floor_ms / repeat);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("sum=%s min_ms=%.5f median_ms=%.5f max_ms=%.5f hash=%016llx", sum.name, ms.front(), ms[ms.size() / 2],
                ms.back(), static_cast<unsigned long long>(hash));
    if (below_dense) std::printf(" bare_ms=%.5f", median(bare));
    std::printf("\n");
  }
  return 0;
}
