// SPDX-License-Identifier: MIT
// The curve pass at its limit and the press on DISEGNA ONDA to the first plotted
// pixel, each as min/median/max over several paired runs, with target and verdict:
//   curve pass per step  vs  a loop of only the same two library sines
//   curve pass per step  vs  the bare vector-sine loop over the same arguments, in
//                        blocks of the pass's 256 steps, x taken by x += step as the
//                        step-by-step loop does
//   curve pass per step  vs  the same loop with x from the pass's own exact step runs,
//                        so that no chain of additions slows the baseline (its floor)
//   both under the best instruction set and under SSE2 forced, with curves inside their
//                        bands and with curves that leave them
//   press to the first presented frame with a plotted pixel, values entered
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/onde.h"
#include "bench/bare_vector_sines.h"
#include "graphics/grafica.h"
#include "platform/backends/backend.h"
#include "platform/backends/headless.h"
#include "platform/numbers/step_runs.h"
#include "platform/numbers/vector_sine.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/screen.h"

int vertamo_main(int argc, char** argv);

namespace {

constexpr double kPassTarget = 0.75;
constexpr double kVectorTarget = 1.5;
constexpr double kPressTarget_ms = 16.7;
constexpr int kRuns = 21;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
  double min, median, max;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

void verdict(const std::string& what, Spread s, const char* unit, double target) {
  std::printf("%-64s %7.2f%s %7.2f%s %7.2f%s  (target <= %.2f%s)  %s\n", what.c_str(), s.min, unit, s.median,
              unit, s.max, unit, target, unit, s.median <= target ? "PASS" : "FAIL");
}

void figure(const std::string& what, Spread s, const char* unit, const char* note) {
  std::printf("%-64s %7.2f%s %7.2f%s %7.2f%s  (%s)\n", what.c_str(), s.min, unit, s.median, unit, s.max, unit, note);
}

volatile double sink;

void sines_only() {
  const double step = 5 / (p1 + p2);
  double acc = 0;
  for (double x = 0; x <= 595; x += step)
    acc += std::sin(p1 * 0.01 * x + f1 * 0.1) * a1 + std::sin(p2 * 0.01 * x + f2 * 0.1) * a2;
  sink = acc;
}

// The same arguments in blocks of 256, their sines in vector lanes.
void vector_sines_only() {
  constexpr int kBlock = 256;
  const double step = 5 / (p1 + p2);
  const double slope1 = p1 * 0.01, offset1 = f1 * 0.1, slope2 = p2 * 0.01, offset2 = f2 * 0.1;
  double args1[kBlock], args2[kBlock], s1[kBlock], s2[kBlock];
  double acc = 0, x = 0;
  while (x <= 595) {
    int n = 0;
    for (; n < kBlock && x <= 595; ++n, x += step) args1[n] = slope1 * x + offset1, args2[n] = slope2 * x + offset2;
    platform::vector_sines(args1, s1, n);
    platform::vector_sines(args2, s2, n);
    acc += s1[n - 1] + s2[n - 1];
  }
  sink = acc;
}


// Milliseconds for `repeat` calls of `loop`.
template <typename Loop>
double timed(Loop loop, int repeat) {
  const auto start = Clock::now();
  for (int i = 0; i < repeat; ++i) loop();
  return ms_since(start);
}

void curve_pass_figures() {
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  const platform::VectorIsa best = platform::best_vector_isa();
  std::vector<platform::VectorIsa> isas{best};
  platform::use_vector_isa(platform::VectorIsa::kSse2);
  if (best != platform::VectorIsa::kSse2 && platform::vector_isa() == platform::VectorIsa::kSse2)
    isas.push_back(platform::VectorIsa::kSse2);
  for (const platform::VectorIsa isa : isas) {
    platform::use_vector_isa(isa);
    const std::string name = platform::vector_isa_name(isa);
    // The curves inside their bands (amplitudes 30 and 25), and curves that leave them
    // (50 and 45), whose points are each tested against their band's rows.
    struct Case {
      double sum, amplitude1, amplitude2;
      const char* note;
    };
    for (const Case& c : {Case{100, 30, 25, ""}, Case{10000, 30, 25, ""}, Case{40000, 30, 25, ""},
                          Case{100, 50, 45, " leaving bands"}, Case{40000, 50, 45, " leaving bands"}}) {
      const double sum = c.sum;
      a1 = c.amplitude1, p1 = sum / 2, f1 = 0, a2 = c.amplitude2, p2 = sum / 2, f2 = 5;
      canc_old = 0;
      const int repeat = std::max(1, static_cast<int>(2e6 / (119 * sum)));
      std::vector<double> to_sines, to_vector, to_runs, plot_ms;
      for (int run = 0; run < kRuns; ++run) {
        const double pass = timed(draw_onda, repeat);
        const double sines = timed(sines_only, repeat);
        const double vector = timed(vector_sines_only, repeat);
        const double on_runs = timed([] { sink = bare_vector_sines(); }, repeat);
        to_sines.push_back(pass / sines);
        to_vector.push_back(pass / vector);
        to_runs.push_back(pass / on_runs);
        plot_ms.push_back(pass / repeat);
      }
      const std::string at = ", sum " + std::to_string(static_cast<int>(sum)) + c.note + ", " + name;
      if (isa == best) {
        verdict("curve pass vs two library sines" + at, spread(to_sines), "x", kPassTarget);
        verdict("curve pass vs bare vector sines" + at, spread(to_vector), "x", kVectorTarget);
        verdict("curve pass vs bare vector sines on step runs" + at, spread(to_runs), "x", kVectorTarget);
      } else {
        figure("curve pass vs two library sines" + at, spread(to_sines), "x", "no target: processors without AVX2");
        figure("curve pass vs bare vector sines" + at, spread(to_vector), "x", "no target: processors without AVX2");
        figure("curve pass vs bare vector sines on step runs" + at, spread(to_runs), "x",
               "no target: processors without AVX2");
      }
      if (isa == best && *c.note == 0) {
        int exact = 0, steps = 0;
        double xs[256], y1[256], y2[256], x = 0;
        const platform::Wave w1{p1 * 0.01, f1 * 0.1, a1, 160}, w2{p2 * 0.01, f2 * 0.1, a2, 260};
        while (x <= 595) {
          int n = 0;
          for (; n < 256 && x <= 595; ++n, x += 5 / sum) xs[n] = x;
          exact += platform::wave_values(xs, n, w1, w2, 390, y1, y2);
          steps += n;
        }
        std::printf("%-64s %d of %d\n", ("steps left to the library's sine" + at).c_str(), exact, steps);
      }
      if (sum == 40000.0 && *c.note == 0) {
        const Spread ms = spread(plot_ms);
        std::printf("%-64s %7.1fms %7.1fms %7.1fms  (one pass of %.0f steps)\n", ("plot" + at).c_str(), ms.min,
                    ms.median, ms.max, 119 * sum);
      }
    }
  }
  platform::use_vector_isa(best);
  closegraph();
}

// The headless backend, with the real time of the press on DISEGNA ONDA and of the
// first frame after it that shows a plotted pixel.
struct PressWatch {
  Clock::time_point press;
  bool pressed = false;
  double first_pixel_ms = -1;
} watch;

void watched_pump(platform::EventQueue& queue, int timeout_ms) {
  const std::size_t before = queue.size();
  platform::headless_backend().pump(queue, timeout_ms);
  for (std::size_t i = before; i < queue.size(); ++i) {
    const platform::Event& e = queue[i];
    if (e.type == platform::EventType::kMouseButton && e.down && e.y > 75 && e.y < 105 && e.x < 110 &&
        !watch.pressed) {
      watch.pressed = true;
      watch.press = Clock::now();
    }
  }
}

void watched_present(const platform::Frame& frame) {
  platform::headless_backend().present(frame);
  if (!watch.pressed || watch.first_pixel_ms >= 0) return;
  const auto& pixels = frame.screen->pixels;
  for (int y = 118; y <= 462; ++y) {
    const int c = pixels[y * 640 + 23];
    if (c == 6 || c == 8 || c == 10) {
      watch.first_pixel_ms = ms_since(watch.press);
      return;
    }
  }
}

void press_figures() {
  static platform::Backend watched = platform::headless_backend();
  watched.pump = watched_pump;
  watched.present = watched_present;
  platform::use_backend(watched);
  for (const double sum : {2.0, 2500.0, 1e6}) {
    std::vector<double> ms;
    for (int run = 0; run < 7; ++run) {
      watch = PressWatch{};
      headless::Script user;
      char values[128];
      std::snprintf(values, sizeof values, "30\n%.17g\n0\n25\n%.17g\n5\n", sum / 2, sum / 2);
      user.wait(100).click(60, 50).type(values).wait(50).click(60, 90).wait(20000).click(10, 10);
      headless::start(user);
      char name[] = "vertamo";
      char* argv[] = {name, nullptr};
      vertamo_main(1, argv);
      if (watch.first_pixel_ms < 0) {
        std::printf("press on DISEGNA ONDA, sum %g: no plotted pixel shown\n", sum);
        return;
      }
      ms.push_back(watch.first_pixel_ms);
    }
    char what[96];
    std::snprintf(what, sizeof what, "press on DISEGNA ONDA to first plotted pixel, sum %g", sum);
    verdict(what, spread(ms), "ms", kPressTarget_ms);
  }
}

}  // namespace

int main() {
  curve_pass_figures();
  press_figures();
  return 0;
}
