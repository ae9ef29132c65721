// SPDX-License-Identifier: MIT
// Speed of scaling frames for the window, each as a ratio against memcpy of the same
// output size measured in the same run:
//   fill at 1920 x 1080 (a 1440 x 1080 picture, sharp scaling), of the program's screen
//   with a wave plotted, and of a pattern where every pixel differs from its neighbours
//   whole at 1920 x 1080 (a 1280 x 960 picture, 2x)
// and the caret's blink at 3840 x 2160 as a share of one core (two blinks a second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/onde.h"
#include "graphics/elementi.h"
#include "graphics/grafica.h"
#include "platform/backends/headless.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/scaler.h"
#include "platform/pixels/screen.h"

namespace {

constexpr double kFillTarget = 3.0;
constexpr double kWholeTarget = 3.0;
constexpr double kCaretTargetPercent = 1.0;
constexpr double kBlinksPerSecond = 1000.0 / 530;
constexpr int kRepetitions = 15;

struct Picture {
  platform::Screen screen;
  platform::Frame frame;
  std::uint32_t colours[platform::kColours];
  platform::Scaler scaler;
  platform::Placement place;
  std::vector<std::uint32_t> window;
  int window_width;

  Picture(int w, int h, platform::ScaleMode mode, bool pattern = true)
      : window(static_cast<std::size_t>(w) * h), window_width(w) {
    screen = platform::screen();  // the program's, with a wave plotted
    if (pattern)
      for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>((i * 13 + i / 640 * 7) % 16);
    frame.screen = &screen;
    platform::shown_colours(screen, colours);
    place = platform::place(w, h, mode);
    scaler.resize(place.width, place.height);
  }
  platform::Rect scale(platform::Rect area) {
    return scaler.scale(frame, colours, area, window.data() + place.y * window_width + place.x, window_width);
  }
};

void BM_ScaleFill1080(benchmark::State& state) {
  Picture p(1920, 1080, platform::ScaleMode::kFill, false);
  for (auto _ : state) benchmark::DoNotOptimize(p.scale(platform::Screen::kWhole));
}

void BM_ScaleFill1080Pattern(benchmark::State& state) {
  Picture p(1920, 1080, platform::ScaleMode::kFill);
  for (auto _ : state) benchmark::DoNotOptimize(p.scale(platform::Screen::kWhole));
}

void BM_ScaleWhole1080(benchmark::State& state) {
  Picture p(1920, 1080, platform::ScaleMode::kWhole);
  for (auto _ : state) benchmark::DoNotOptimize(p.scale(platform::Screen::kWhole));
}

void BM_Memcpy(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0)) * state.range(1);
  std::vector<std::uint32_t> from(count, 7), to(count);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), count * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
  }
}

// One blink: the caret's cell scaled anew in a 3840 x 2160 window.
void BM_CaretBlink2160(benchmark::State& state) {
  Picture p(3840, 2160, platform::ScaleMode::kFill);
  p.frame.caret_x = 8 * 30, p.frame.caret_y = 16 * 9;
  for (auto _ : state) {
    p.frame.caret = !p.frame.caret;
    benchmark::DoNotOptimize(p.scale(platform::caret_area(p.frame.caret_x, p.frame.caret_y)));
  }
}

BENCHMARK(BM_ScaleFill1080)->MinTime(0.1)->Repetitions(kRepetitions);
BENCHMARK(BM_ScaleFill1080Pattern)->MinTime(0.1)->Repetitions(kRepetitions);
BENCHMARK(BM_Memcpy)->Args({1440, 1080})->MinTime(0.1)->Repetitions(kRepetitions);
BENCHMARK(BM_ScaleWhole1080)->MinTime(0.1)->Repetitions(kRepetitions);
BENCHMARK(BM_Memcpy)->Args({1280, 960})->MinTime(0.1)->Repetitions(kRepetitions);
BENCHMARK(BM_CaretBlink2160)->MinTime(0.1)->Repetitions(kRepetitions);

// Each benchmark's time of every repetition, in nanoseconds.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> times;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median of the repetitions' figures, with their min/median/max.
void verdict(const char* what, const std::vector<double>& figures, const char* unit, double target) {
  if (figures.empty()) return;  // not run (a filter)
  const double value = median(figures);
  std::printf("%-48s %8.3f%-2s (target <= %.2f%s)  %s  min/median/max %.3f/%.3f/%.3f\n", what, value, unit, target,
              unit, value <= target ? "PASS" : "FAIL", *std::min_element(figures.begin(), figures.end()), value,
              *std::max_element(figures.begin(), figures.end()));
}

}  // namespace

int main(int argc, char** argv) {
  // The repetitions of all the benchmarks interleaved, so that each figure and its
  // baseline see the machine alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  finestra(0, 0, 639, 479, 200, "VERTAMO");
  stemma(639, 0);
  a1 = 30, p1 = 50, f1 = 0, a2 = 25, p2 = 50, f2 = 5;
  draw_onda();
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Repetition i of a benchmark against repetition i of its baseline, run just before.
  const auto times = [&](const std::string& name) -> const std::vector<double>& {
    return reporter.times[name + "/min_time:0.100/repeats:" + std::to_string(kRepetitions)];
  };
  auto ratios = [&](const char* name, const char* baseline) {
    const std::vector<double>& a = times(name);
    const std::vector<double>& b = times(baseline);
    std::vector<double> out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(a[i] / b[i]);
    return out;
  };
  std::printf("\n");
  verdict("fill present 1920x1080 (1440x1080) vs memcpy", ratios("BM_ScaleFill1080", "BM_Memcpy/1440/1080"), "x",
          kFillTarget);
  verdict("  the same, no two neighbours alike", ratios("BM_ScaleFill1080Pattern", "BM_Memcpy/1440/1080"), "x",
          kFillTarget);
  verdict("whole present 1920x1080 (1280x960) vs memcpy", ratios("BM_ScaleWhole1080", "BM_Memcpy/1280/960"), "x",
          kWholeTarget);
  std::vector<double> caret;
  for (const double ns : times("BM_CaretBlink2160")) caret.push_back(100.0 * ns * 1e-9 * kBlinksPerSecond);
  verdict("caret blinking at 3840x2160, scaling, of a core", caret, "%", kCaretTargetPercent);
  closegraph();
  return 0;
}
