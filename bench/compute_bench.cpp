// SPDX-License-Identifier: MIT
// Speed of the curve pass and of presenting, each as a ratio against a baseline
// measured in the same run:
//   curve pass per step  vs  a bare loop of the same sines, sums and band tests
//   index screen -> 32-bit pixels  vs  memcpy of the same 1.2 MB
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/onde.h"
#include "graphics/grafica.h"
#include "platform/backends/headless.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/screen.h"

namespace {

// Runs the timings on the headless backend and turns them into ratios with a verdict. Each
// benchmark sets up its own input outside the timed loop; RatioReporter prints the usual table and
// also keeps each time under the benchmark's name. After the run, main looks the times up by those
// names and divides them, so names, arguments and minimum times must agree between the
// registrations and main.
constexpr double kCurveTarget = 1.25;
constexpr double kPresentTarget = 2.0;

// The sum alone fixes the step, 5 / sum. Amplitudes 30 and 25 keep the curves inside their bands:
// 160 ± 30 lies within 117 to 203, 260 ± 25 within 217 to 303, and the sum, 390 ± 55, within 317
// to 463.
void set_waves(double sum) {
  a1 = 30, p1 = sum / 2, f1 = 0, a2 = 25, p2 = sum / 2, f2 = 5;
  canc_old = 0;
}

// Steps of one pass for the current waves.
double steps() {
  double n = 0;
  // Adds the step repeatedly, as the bare loop does, so that rounding ends both at the same count.
  // For a sum of 2 the step is 2.5 and the count is 239.
  for (double x = 0; x <= 595; x += 5 / (p1 + p2)) ++n;
  return n;
}

void BM_CurvePass(benchmark::State& state) {
  set_waves(static_cast<double>(state.range(0)));
  const double n = steps();
  for (auto _ : state) draw_onda();
  state.counters["steps"] = n;
}

// The limit: the same arithmetic and tests, the points written straight into a plain
// 640 x 480 byte buffer, with no graphics layer in between.
void BM_BareLoop(benchmark::State& state) {
  set_waves(static_cast<double>(state.range(0)));
  const double n = steps();
  // Allocated before the timed loop, so its cost stays out of the figure.
  std::vector<std::uint8_t> pixels(640 * 480);
  for (auto _ : state) {
    const double step = 5 / (p1 + p2);
    for (double x = 0; x <= 595; x += step) {
      // x runs from 0 to 595, so the columns run from 23 to 618 and stay inside the 640 of a row.
      const int column = static_cast<int>(x + 23);
      const double y1 = std::sin(p1 * 0.01 * x + f1 * 0.1) * a1 + 160;
      if (y1 > 117 && y1 < 203) pixels[static_cast<int>(y1) * 640 + column] = 6;
      const double y2 = std::sin(p2 * 0.01 * x + f2 * 0.1) * a2 + 260;
      if (y2 > 217 && y2 < 303) pixels[static_cast<int>(y2) * 640 + column] = 8;
      // Takes each curve back to its distance from its own axis before adding: y1 = 190 and y2 =
      // 285 give 30 + 25 + 390 = 445.
      const double kys = y1 - 160 + y2 - 260 + 390;
      if (kys > 317 && kys < 463) pixels[static_cast<int>(kys) * 640 + column] = 10;
    }
    // These two make the compiler treat the buffer as read; otherwise it could drop the writes
    // being timed.
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["steps"] = n;
}

void BM_Present(benchmark::State& state) {
  platform::Screen& s = platform::screen();
  // 13 and 16 share no factor, so every 16 pixels in a row hold all 16 colours: 0, 13, 10, 7 and
  // so on.
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint8_t>(i * 13 % 16);
  std::vector<std::uint32_t> frame(s.pixels.size());
  for (auto _ : state) {
    platform::render_frame(s, frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
}

void BM_PresentPortable(benchmark::State& state) {
  platform::Screen& s = platform::screen();
  std::vector<std::uint32_t> frame(s.pixels.size());
  for (auto _ : state) {
    platform::render_frame_portable(s, frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
}

void BM_Memcpy(benchmark::State& state) {
  // 640 x 480 values of 4 bytes are 1,228,800 bytes, the size of one rendered frame.
  std::vector<std::uint32_t> from(640 * 480, 7), to(640 * 480);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
  }
}

// The argument and the minimum time become part of the name, as in
// "BM_CurvePass/2/min_time:0.300", which main spells out; change them in both places.
BENCHMARK(BM_CurvePass)->Arg(2)->Arg(100)->Arg(10000)->MinTime(0.3);
BENCHMARK(BM_BareLoop)->Arg(2)->Arg(100)->Arg(10000)->MinTime(0.3);
BENCHMARK(BM_Present)->MinTime(0.3);
BENCHMARK(BM_PresentPortable)->MinTime(0.3);
BENCHMARK(BM_Memcpy)->MinTime(0.3);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is per iteration, so benchmarks that ran a different number of times can
    // be compared. A repeated name keeps its last time.
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void verdict(const char* what, double ratio, double target) {
  // Lower is better, and a ratio equal to the target still passes.
  std::printf("%-44s %6.2fx  (target <= %.2fx)  %s\n", what, ratio, target, ratio <= target ? "PASS" : "FAIL");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The backend is started before grafica() opens the screen, so no real window is needed.
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const char* sum : {"2", "100", "10000"}) {
    const double real = reporter.times[std::string("BM_CurvePass/") + sum + "/min_time:0.300"];
    const double bare = reporter.times[std::string("BM_BareLoop/") + sum + "/min_time:0.300"];
    // Both loops take the same number of steps for the same sum, so the ratio of whole passes is
    // also the ratio per step.
    verdict((std::string("curve pass per step, pulsation sum ") + sum).c_str(), real / bare, kCurveTarget);
  }
  const double copy = reporter.times["BM_Memcpy/min_time:0.300"];
  verdict("presenting vs memcpy", reporter.times["BM_Present/min_time:0.300"] / copy, kPresentTarget);
  std::printf("%-44s %6.2fx  (no target: the path of processors without byte shuffles)\n",
              "presenting, portable loop, vs memcpy", reporter.times["BM_PresentPortable/min_time:0.300"] / copy);
  closegraph();
  return 0;
}
