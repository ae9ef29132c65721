// SPDX-License-Identifier: MIT
// The time window: the curves drawn as with N times the pulsations, the millisecond
// ticks under the sum band, the beat it makes visible, and what keeps the typed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/finestra.h"
#include "app/onde.h"
#include "app/opzioni.h"
#include "app/risultante.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

using platform::Key;

const double pi = 3.14159265358979323846;

std::vector<std::uint8_t> screen_with(std::vector<std::string> options, void (*then)(headless::Script&) = nullptr) {
  headless::Script user;
  user.wait(100);
  if (then) then(user);
  user.wait(100).snapshot("end");
  click_close_box(user);
  EXPECT_EQ(run_program(user, options), 0);
  return snapshot_named("end").pixels;
}

headless::Script& keys(headless::Script& user, Key key, int times, bool shift = false) {
  for (int i = 0; i < times; ++i) user.key(key, shift).wait(100);
  return user;
}

std::vector<std::uint8_t> without_value_panel(std::vector<std::uint8_t> pixels) {
  for (int y = 70; y <= 100; ++y)
    for (int x = 470; x <= 620; ++x) pixels[y * 640 + x] = 0;
  return pixels;
}

// The column at which the plot shows time `ms` at window `n`: one pulsation unit is
// 100 Hz and turns the sine by 0.01 rad a column.
int column_of_ms(double ms, int n) { return 23 + static_cast<int>(ms / 1000 * 2 * pi * 100 / 0.01 / n); }

TEST(TimeWindow, TicksEveryNMillisecondsAndThePanelNamesTheWindow) {
  struct Case { int n; const char* panel; };
  const Case cases[] = {{2, "finestra 19 ms"},   {5, "finestra 47.4 ms"}, {10, "finestra 94.9 ms"},
                        {20, "finestra 190 ms"}, {50, "finestra 474 ms"}, {100, "finestra 949 ms"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const auto pixels = screen_with({"--values", "20,4.4,0,20,4.5,0", "--window", std::to_string(c.n)});
    std::vector<int> long_ticks, short_ticks, expected_long, expected_short;
    for (int ms = 0; column_of_ms(ms, c.n) <= 618; ms += c.n) expected_long.push_back(column_of_ms(ms, c.n));
    for (double ms = c.n / 2.0; column_of_ms(ms, c.n) <= 618; ms += c.n)
      expected_short.push_back(column_of_ms(ms, c.n));
    for (int x = 10; x <= 630; ++x) {
      if (pixels[467 * 640 + x] == 15) long_ticks.push_back(x);
      else if (pixels[466 * 640 + x] == 15) short_ticks.push_back(x);
    }
    EXPECT_EQ(long_ticks, expected_long);
    EXPECT_EQ(short_ticks, expected_short);
    EXPECT_EQ(long_ticks.size(), 10u);
    // A label under every other tick, nothing under the others, and the unit at the end.
    for (std::size_t k = 0; k < expected_long.size(); ++k) {
      const int x = expected_long[k];
      const std::string label = std::to_string(static_cast<int>(k) * c.n);
      if (k % 2 == 0) {
        const int left = x - 4 * static_cast<int>(label.size());
        EXPECT_EQ(small_text_at(pixels, left, 468, static_cast<int>(label.size()), 15, 1), label);
      } else {
        EXPECT_EQ(count_colour(pixels, x - 3, 468, x + 3, 475, 15), 0) << "tick " << k;
      }
    }
    EXPECT_EQ(small_text_at(pixels, 604, 468, 2, 15, 1), "ms");
    EXPECT_EQ(text_at(pixels, 61, 6, 16), std::string(c.panel) + std::string(16 - std::strlen(c.panel), ' '));
  }
}

TEST(TimeWindow, AtOneNothingIsDrawnAndBackToOneTheTicksGo) {
  const auto today = screen_with({"--values", "20,4.4,0,20,4.5,0", "--draw"});
  const auto window_1 = screen_with({"--values", "20,4.4,0,20,4.5,0", "--draw", "--window", "1"});
  EXPECT_TRUE(same_screen(today, window_1, "window-1"));
  const auto there_and_back = screen_with({"--values", "20,4.4,0,20,4.5,0", "--draw"}, [](headless::Script& u) {
    keys(u, Key::kF9, 3);
    keys(u, Key::kF9, 4, true);  // one more than needed: it stays at x1
  });
  EXPECT_TRUE(same_screen(without_value_panel(today), without_value_panel(there_and_back), "window-there-and-back"));
  EXPECT_EQ(text_at(there_and_back, 61, 6, 16), "finestra 9.49 ms");
}

// Where the envelope of the sum falls to its axis. The envelope at a column is the
// farthest row from 390 that the lit sum points reach within half a period of the
// carrier either side; the nodes are the runs of columns where it stays under a
// quarter of its largest value, each given by its middle column.
std::vector<int> nodes_of_the_sum(const std::vector<std::uint8_t>& pixels, int half_period) {
  std::vector<int> reach(596, 0);
  for (int x = 23; x <= 618; ++x)
    for (int y = 318; y <= 462; ++y)
      if (pixels[y * 640 + x] == 10) reach[x - 23] = std::max(reach[x - 23], std::abs(y - 390));
  std::vector<int> envelope(596, 0);
  for (int c = 0; c < 596; ++c)
    for (int d = std::max(0, c - half_period); d <= std::min(595, c + half_period); ++d)
      envelope[c] = std::max(envelope[c], reach[d]);
  const int largest = *std::max_element(envelope.begin(), envelope.end());
  std::vector<int> nodes;
  int run_start = -1;
  for (int c = 0; c <= 596; ++c) {
    const bool low = c < 596 && 4 * envelope[c] < largest;
    if (low && run_start < 0) run_start = c;
    if (!low && run_start >= 0) {
      nodes.push_back(23 + (run_start + c - 1) / 2);
      run_start = -1;
    }
  }
  return nodes;
}

TEST(TimeWindow, TheBeatsOf440And450HzShowTheirNodesWhereTheFormulaPutsThem) {
  // 2 a sin((w1 + w2) t / 2) cos((w2 - w1) t / 2): nodes where the cosine is 0, at
  // (w2 - w1) t / 2 = pi / 2 + k pi, the plot turning N p 0.01 rad a column.
  for (const int n : {1, 20, 50}) {
    SCOPED_TRACE(n);
    const auto pixels = screen_with({"--values", "20,4.4,0,20,4.5,0", "--draw", "--window", std::to_string(n)});
    std::vector<int> expected;
    const double half_difference = n * (4.5 - 4.4) * 0.01 / 2;
    for (int k = 0; (pi / 2 + k * pi) / half_difference <= 595; ++k)
      expected.push_back(23 + static_cast<int>((pi / 2 + k * pi) / half_difference));
    const double carrier = n * (4.4 + 4.5) / 2 * 0.01;
    const std::vector<int> found = nodes_of_the_sum(pixels, static_cast<int>(std::ceil(pi / carrier)));
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 2) << "node " << i;
  }
}

// Random pairs of close pulsations, of either sign, at windows wide enough for a few
// beats: the nodes of the plotted sum lie one period apart, the period that the sum in
// numbers writes.
TEST(TimeWindow, TheNodesOfRandomBeatsAreThePeriodTheSumInNumbersWrites) {
  std::mt19937_64 random(44);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 24; ++round) {
    const int n = round % 2 ? 20 : 50;
    const double mean = 4 + 4 * unit(random), difference = (2.5 + 5 * unit(random)) / n;
    const double b1 = 20 + 15 * unit(random), b2 = b1 * (0.9 + 0.2 * unit(random));
    double q1 = mean - difference / 2, q2 = mean + difference / 2;
    if (round % 3 == 0) q2 = -q2;  // the same frequency, drawn the other way
    char values[160];
    std::snprintf(values, sizeof values, "%.17g,%.17g,0,%.17g,%.17g,%.17g", b1, q1, b2, q2, 10 * unit(random));
    SCOPED_TRACE(std::string(values) + " at x" + std::to_string(n));
    std::string first, second;
    righe_della_somma(b1, q1, 0, b2, q2, 0, first, second);
    const std::string both = first + " " + second;
    const std::size_t at = both.find("periodo ");
    ASSERT_NE(at, std::string::npos) << both;
    const double period_ms = std::strtod(both.c_str() + at + 8, nullptr);
    const double period_columns = period_ms / (0.01 / (2 * pi * 100) * 1000 * n);
    if (q2 < 0) continue;  // a negative pulsation plots x decreasing: no sum to measure beyond its first step
    const auto pixels = screen_with({"--values", values, "--draw", "--window", std::to_string(n)});
    const double carrier = n * mean * 0.01;
    // Nodes whose run of low columns the plot's ends may cut are left out.
    std::vector<int> nodes;
    for (const int node : nodes_of_the_sum(pixels, static_cast<int>(std::ceil(pi / carrier))))
      if (node - 23 > period_columns / 4 && 618 - node > period_columns / 4) nodes.push_back(node);
    ASSERT_GE(nodes.size(), 2u);
    for (std::size_t i = 1; i < nodes.size(); ++i)
      EXPECT_NEAR(nodes[i] - nodes[i - 1], period_columns, 4) << "between nodes " << i - 1 << " and " << i;
  }
}

TEST(TimeWindow, EquationsSoundAndNudgeStepsKeepTheTypedValues) {
  headless::Script user;
  user.wait(100).key(Key::kF7).wait(100);
  keys(user, Key::kRight, 2);
  keys(user, Key::kUp, 1).snapshot("nudged");
  click_close_box(user);
  ASSERT_EQ(run_program(user, {"--values", "20,4.4,0,20,4.5,0", "--draw", "--window", "20"}), 0);
  const std::vector<float> sound_at_20 = headless::sound();
  EXPECT_EQ(waves(), (std::vector<double>{20, 4.5, 0, 20, 4.5, 0}));
  const auto nudged = snapshot_named("nudged").pixels;
  EXPECT_EQ(text_at(nudged, 25, 4, 24), "Y = 20 cos ( 4.5 T + 0 )");
  EXPECT_EQ(text_at(nudged, 25, 6, 24), "Y = 20 cos ( 4.5 T + 0 )");

  headless::Script plain;
  plain.wait(100).key(Key::kF7).wait(100);
  click_close_box(plain);
  ASSERT_EQ(run_program(plain, {"--values", "20,4.4,0,20,4.5,0"}), 0);
  ASSERT_FALSE(sound_at_20.empty());
  EXPECT_EQ(sound_at_20, headless::sound()) << "F7 plays 440 and 450 Hz at any window";
}

// A nudge at a window clears the bands of the earlier curves drawn at that window, also
// when an earlier pass drew with the pulsations the new previous ones have when typed.
TEST(TimeWindow, NudgesAndLaterPlotsKeepTheWindow) {
  const auto nudged = screen_with({"--values", "10,1,0,20,0,0", "--draw", "--window", "2"}, [](headless::Script& u) {
    keys(u, Key::kRight, 2);
    keys(u, Key::kUp, 1, true);  // P1 = 2, drawn as 4
    keys(u, Key::kUp, 1);        // P1 = 2.1, over the dimmed 2
  });
  const auto changed = screen_with({"--values", "10,2,0,20,0,0", "--then", "10,2.1,0,20,0,0", "--window", "2"});
  EXPECT_TRUE(same_screen(without_value_panel(changed), without_value_panel(nudged), "window-nudge"));

  const auto by_keys = screen_with({"--values", "30,2,0,25,3,0"}, [](headless::Script& u) {
    keys(u, Key::kF9, 2);
    u.click(530, 50).type("38\n3\n5\n25\n4\n0\n").wait(100).click(80, 90).wait(200);
  });
  const auto by_options = screen_with({"--values", "30,2,0,25,3,0", "--then", "38,3,5,25,4,0", "--window", "5"});
  EXPECT_TRUE(same_screen(without_value_panel(by_options), without_value_panel(by_keys), "window-then"));
}

// Changing the window draws the current values alone on cleared bands, as the options
// draw them from the start.
TEST(TimeWindow, ChangingItRedrawsTheCurrentValuesOnClearedBands) {
  const auto by_options = screen_with({"--values", "38,3,5,25,4,0", "--draw", "--window", "20"});
  const auto by_keys = screen_with({"--values", "30,2,0,25,3,0", "--draw", "--then", "38,3,5,25,4,0"},
                                   [](headless::Script& u) { keys(u, Key::kF9, 4); });
  EXPECT_TRUE(same_screen(by_options, by_keys, "window-redraw"));
  EXPECT_EQ(allargamento, 20);
}

// Random values of every regime (pulsations of either sign, up to the plot column by
// column) at random windows, plotted and changed: the three bands hold the pixels of the
// same steps at the pulsations times the window, plotted at x1.
TEST(TimeWindow, TheBandsAreThePlotOfThePulsationsTimesTheWindow) {
  std::mt19937_64 random(9);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const double pulsations[] = {0.01, 0.5, 4.4, 37, 150, 900};
  const int windows[] = {2, 5, 10, 20, 50, 100};
  // The six values as a list, the pulsations `times` what they are.
  auto list = [](const std::vector<double>& v, int times) {
    std::string text;
    for (std::size_t i = 0; i < v.size(); ++i) {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", i % 3 == 1 ? v[i] * times : v[i]);
      text += (i ? "," : "") + std::string(number);
    }
    return text;
  };
  // The rows of the bands, below where a long echo of the values runs on.
  auto bands = [](std::vector<std::uint8_t> pixels) {
    pixels.erase(pixels.begin() + 465 * 640, pixels.end());
    pixels.erase(pixels.begin(), pixels.begin() + 112 * 640);
    return pixels;
  };
  for (int round = 0; round < 36; ++round) {
    std::vector<double> first, second;
    for (std::vector<double>* v : {&first, &second})
      for (int i = 0; i < 6; ++i)
        v->push_back(i % 3 == 0 ? pick(-60, 60) * 0.7
                                : i % 3 == 1 ? pulsations[pick(0, 5)] * (pick(0, 4) ? 1 : -1) * (1 + pick(0, 9) * 0.01)
                                             : pick(-300, 300) * 0.1);
    const int n = windows[round % 6];
    std::vector<std::string> at_window = {"--values", list(first, 1), "--draw", "--window", std::to_string(n)};
    std::vector<std::string> multiplied = {"--values", list(first, n), "--draw"};
    if (round % 2) {
      at_window.insert(at_window.end(), {"--then", list(second, 1)});
      multiplied.insert(multiplied.end(), {"--then", list(second, n)});
    }
    SCOPED_TRACE(list(first, 1) + " then " + list(second, 1) + " at x" + std::to_string(n));
    // Long plots end first.
    const auto widened = bands(screen_with(at_window, [](headless::Script& u) { u.wait(3000); }));
    const auto by_hand = bands(screen_with(multiplied, [](headless::Script& u) { u.wait(3000); }));
    ASSERT_EQ(widened, by_hand) << "round " << round;
  }
}

TEST(TimeWindow, TheOptionTakesOnlyTheListedWindows) {
  for (const char* wrong : {"0", "3", "200", "2.5", "", "-20", "1e9"}) {
    std::string message;
    char name[] = "vertamo", option[] = "--window";
    std::string value = wrong;
    char* argv[] = {name, option, value.data(), nullptr};
    EXPECT_EQ(leggi_opzioni(3, argv, message), 2) << wrong;
    EXPECT_EQ(message, "--window: \"" + value + "\" is not one of 1, 2, 5, 10, 20, 50, 100");
    EXPECT_EQ(allargamento, 1);
  }
}

}  // namespace
