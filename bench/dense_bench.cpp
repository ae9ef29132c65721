// SPDX-License-Identifier: MIT
// Plots above the dense threshold, drawn column by column with the loop's own pixels,
// against the loop itself at a sum of 40 000, in the same run: a table of pulsation
// sums 4.1e4 ... 1e13 by amplitudes 1 ... 1e300 (wave 1 with 0.6 of the sum and phase
// 3, wave 2 with 0.4 and phase -7, both of that amplitude), each plot one bright pass
// on empty bands. Prints per run the loop's time and the longest plot of the table,
// then min/median/max of their ratio with the target, and the table's median times,
// with the rows any search left undecided, and those rows by curve, by kind (a filling
// curve's extreme rows, or a row of its own) and by the bound that stopped the search.
//   vertamo_dense_bench [RUNS]
//   vertamo_dense_bench RUNS SUM AMPLITUDE   (one cell of the table, for profiling, with a
//   checksum of the plotted screen to compare two builds by)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/densa.h"
#include "app/onde.h"
#include "platform/pixels/screen.h"

namespace {

constexpr double kTarget = 1.5;
const double kSums[] = {4.1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
const double kAmplitudes[] = {1, 10, 30, 100, 1e3, 1e4, 1e8, 1e300};
constexpr int kSumCount = sizeof kSums / sizeof kSums[0];
constexpr int kAmplitudeCount = sizeof kAmplitudes / sizeof kAmplitudes[0];

// Milliseconds of one plot of the values on empty bands.
double plot_ms(double amplitude, double sum) {
  platform::reset_screen(platform::screen());
  piano_onda();
  a1 = amplitude, p1 = sum * 0.6, f1 = 3, a2 = amplitude, p2 = sum * 0.4, f2 = -7;
  canc_old = 0;
  const auto start = std::chrono::steady_clock::now();
  draw_onda();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Rows decided without proof in the last run, by curve, kind and bound.
long unproven[3][2][motivi_senza_prova];

void note(int, int curve, double from, double to, double, int, int reason) {
  ++unproven[curve][std::isinf(from) || std::isinf(to) ? 0 : 1][reason];
}

void print_unproven() {
  const char* const curves[] = {"wave 1", "wave 2", "sum"};
  const char* const kinds[] = {"extreme rows", "own rows"};
  std::printf("\nrows left undecided, by the bound reached\n%-22s %14s %14s %14s\n", "", "pass work", "search",
              "crest search");
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 2; ++k)
      std::printf("%-7s %-14s %14ld %14ld %14ld\n", curves[c], kinds[k], unproven[c][k][senza_prova_passata],
                  unproven[c][k][senza_prova_fra_scelte], unproven[c][k][senza_prova_creste]);
}

void clear_unproven() {
  for (auto& curve : unproven)
    for (auto& kind : curve)
      for (long& n : kind) n = 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  annota_senza_prova = note;
  if (argc == 4) {
    const double sum = std::atof(argv[2]), amplitude = std::atof(argv[3]);
    for (int run = 0; run < runs; ++run) {
      clear_unproven();
      const int before = righe_senza_prova;
      const double ms = plot_ms(amplitude, sum);
      std::uint64_t checksum = 1469598103934665603u;  // FNV-1a over the screen's colour indices
      for (const std::uint8_t p : platform::screen().pixels) checksum = (checksum ^ p) * 1099511628211u;
      std::printf("sum %g, amplitude %g: %.1f ms (%d rows undecided), screen %016llx\n", sum, amplitude, ms,
                  righe_senza_prova - before, static_cast<unsigned long long>(checksum));
    }
    print_unproven();
    return 0;
  }
  plot_ms(30, 4e4);  // both passes once, untimed
  plot_ms(30, 1e6);
  std::vector<double> ratios;
  std::vector<std::vector<double>> cells(kSumCount * kAmplitudeCount);
  std::vector<int> undecided(kSumCount * kAmplitudeCount);
  for (int run = 0; run < runs; ++run) {
    clear_unproven();
    const double loop = plot_ms(30, 4e4);
    double longest = 0;
    int at = 0;
    for (int s = 0; s < kSumCount; ++s)
      for (int a = 0; a < kAmplitudeCount; ++a) {
        const int before = righe_senza_prova;
        const double ms = plot_ms(kAmplitudes[a], kSums[s]);
        undecided[s * kAmplitudeCount + a] = righe_senza_prova - before;
        cells[s * kAmplitudeCount + a].push_back(ms);
        if (ms > longest) longest = ms, at = s * kAmplitudeCount + a;
      }
    ratios.push_back(longest / loop);
    std::printf("run %d: loop at sum 40000 %.1f ms, longest plot %.1f ms (sum %g, amplitude %g): %.2fx\n", run + 1,
                loop, longest, kSums[at / kAmplitudeCount], kAmplitudes[at % kAmplitudeCount], longest / loop);
  }
  std::sort(ratios.begin(), ratios.end());
  const double mid = ratios[ratios.size() / 2];
  std::printf("%-52s %7.2fx %7.2fx %7.2fx  (target <= %.2fx)  %s\n", "longest dense plot vs the loop at sum 40000",
              ratios.front(), mid, ratios.back(), kTarget, mid <= kTarget ? "PASS" : "FAIL");
  std::printf("\nmedian ms (rows left undecided)\n%10s", "sum \\ amp");
  for (const double a : kAmplitudes) std::printf(" %12g", a);
  std::printf("\n");
  for (int s = 0; s < kSumCount; ++s) {
    std::printf("%10g", kSums[s]);
    for (int a = 0; a < kAmplitudeCount; ++a) {
      const int i = s * kAmplitudeCount + a;
      std::printf(" %8.1f (%d)", median(cells[i]), undecided[i]);
    }
    std::printf("\n");
  }
  print_unproven();
  return 0;
}
