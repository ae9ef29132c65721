// SPDX-License-Identifier: MIT
// One nudge at the menu, from the key reaching the core to the redraw presented, against
//   one DISEGNA ONDA after a change of the same values (the dimmed and the bright pass),
//   and the same picture made by hand: the bands cleared, then that DISEGNA ONDA.
// Runs alternate between the two so that both see the same machine; each run's ratio
// is the nudge's time over the baseline's, and the figures are their min, median and max.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/extra.h"
#include "app/onde.h"
#include "graphics/grafica.h"
#include "platform/backends/headless.h"
#include "platform/core/command_keys.h"
#include "platform/core/system.h"
#include "platform/pc/graphics.h"

namespace {

constexpr double kTarget = 1.2;
constexpr int kRuns = 15;

void set_waves(double sum) {
  a1 = 30, p1 = sum / 2, f1 = 0, a2 = 25, p2 = sum / 2, f2 = 5;
  ka1 = a1, kp1 = p1 + 0.1, kf1 = f1, ka2 = a2, kp2 = p2, kf2 = f2;
}

// A key as the core receives it, handled by the menu, and the result presented.
void press(platform::Key key) {
  platform::Event event(platform::EventType::kKey);
  event.key = key;
  platform::command_key_take(event);
  tasti_extra();
  platform::present_now();
}

template <typename F>
double seconds(int times, F&& f) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) f(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  onde_date = 1;
  press(platform::Key::kRight);
  press(platform::Key::kRight);  // P1 chosen
  for (const double sum : {2.0, 10.0, 35.0, 70.0, 100.0}) {
    for (const bool cleared : {false, true}) {
      set_waves(sum);
      const int times = std::max(20, static_cast<int>(20000 / sum));
      std::vector<double> ratios;
      for (int run = 0; run < kRuns; ++run) {
        // Up and Down in turn keep the values where they are.
        const double nudge = seconds(times, [](int i) { press(i % 2 ? platform::Key::kDown : platform::Key::kUp); });
        const double plot = seconds(times, [cleared](int) {
          if (cleared) piano_onda();
          canc_old = 1;
          draw_onda();
          platform::present_now();
        });
        ratios.push_back(nudge / plot);
      }
      std::sort(ratios.begin(), ratios.end());
      const double median = ratios[ratios.size() / 2];
      char what[80];
      std::snprintf(what, sizeof what, "nudge vs %sDISEGNA ONDA, pulsation sum %g", cleared ? "cleared bands + " : "",
                    sum);
      std::printf("%-58s %6.2fx  (min %.2fx, max %.2fx; target <= %.2fx)  %s\n", what, median, ratios.front(),
                  ratios.back(), kTarget, median <= kTarget ? "PASS" : "FAIL");
    }
  }
  closegraph();
  return 0;
}
