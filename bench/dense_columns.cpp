// SPDX-License-Identifier: MIT
// How often the dense plot's rows decided without proof are wrong: plots the values
// once (one bright pass on empty bands), then runs every step of the given screen
// columns and compares. For each column it prints the rows decided without proof, how
// many of them a dark row would get wrong and how many the plot's choice (lit where at
// least one step is expected) gets wrong, and the band pixels that differ from the loop.
//   vertamo_dense_columns B1 Q1 G1 B2 Q2 G2 THREADS COLUMN...
//   vertamo_dense_columns B1 Q1 G1 B2 Q2 G2 0   (the columns with rows decided without proof)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/densa.h"
#include "app/onde.h"
#include "platform/pixels/screen.h"
#include "support/step_loop.h"

namespace {

struct Decision {
  int column, curve;
  double from, to, expected;
  int lit;
};
std::vector<Decision> decisions;

void note(int column, int curve, double from, double to, double expected, int lit, int) {
  decisions.push_back({column, curve, from, to, expected, lit});
}

// Whether some step of the column has the curve's value in [from, to].
bool reached(const ColumnSteps& steps, int curve, double from, double to) {
  if (std::isinf(to)) return steps.greatest[curve] >= from;
  if (std::isinf(from)) return steps.least[curve] <= to;
  return steps.lit[curve][static_cast<int>(from)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8 || (argc < 9 && std::atoi(argv[7]) != 0)) {
    std::fprintf(stderr, "usage: vertamo_dense_columns B1 Q1 G1 B2 Q2 G2 THREADS COLUMN...\n");
    return 2;
  }
  const Waves w{std::atof(argv[1]), std::atof(argv[2]), std::atof(argv[3]),
                std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6])};
  const int threads = std::atoi(argv[7]);
  platform::reset_screen(platform::screen());
  piano_onda();
  const auto empty = platform::screen().pixels;
  set_current(w);
  canc_old = 0;
  annota_senza_prova = note;
  draw_onda();
  const auto& drawn = platform::screen().pixels;
  if (threads == 0) {
    int counts[640] = {};
    for (const Decision& d : decisions) ++counts[d.column];
    for (int c = 0; c < 640; ++c)
      if (counts[c]) std::printf("column %d: %d rows without proof\n", c, counts[c]);
    return 0;
  }
  const int low[3] = {117, 217, 317}, high[3] = {203, 303, 463};
  int total = 0, dark_wrong = 0, likely_wrong = 0, total_pixels = 0;
  for (int i = 8; i < argc; ++i) {
    const int column = std::atoi(argv[i]);
    const ColumnSteps steps = column_steps(w, column, threads);
    int undecided = 0, dark = 0, likely = 0, pixels = 0;
    for (const Decision& d : decisions) {
      if (d.column != column) continue;
      const bool truth = reached(steps, d.curve, d.from, d.to);
      ++undecided;
      dark += truth;
      likely += truth != (d.lit != 0);
    }
    for (int c = 0; c < 3; ++c)
      for (int r = low[c]; r < high[c]; ++r) {
        const bool shown = drawn[static_cast<std::size_t>(r * 640 + column)] != empty[static_cast<std::size_t>(r * 640 + column)];
        pixels += shown != steps.lit[c][r];
      }
    std::printf("column %d: %llu steps, %d rows without proof, wrong if dark %d, wrong as drawn %d, pixels unlike the loop %d\n",
                column, static_cast<unsigned long long>(steps.steps), undecided, dark, likely, pixels);
    std::fflush(stdout);
    total += undecided, dark_wrong += dark, likely_wrong += likely, total_pixels += pixels;
  }
  std::printf("all: %d rows without proof, wrong if dark %d, wrong as drawn %d, pixels unlike the loop %d\n", total,
              dark_wrong, likely_wrong, total_pixels);
  return 0;
}
