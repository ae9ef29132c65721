// SPDX-License-Identifier: MIT
// The sum in numbers: the resultant of two waves of one frequency, the beats of two
// different ones, and the two lines F4 shows between the equations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/onde.h"
#include "app/risultante.h"
#include "app/testi.h"
#include "platform/numbers/number_format.h"
#include "support/screen_check.h"
#include "support/session.h"
#include "support/shown_number.h"

namespace {

using platform::Key;

const double pi = 3.14159265358979323846;

struct Lines {
  std::string first, second;
};

Lines lines_of(std::vector<double> v, int language = ITALIANO) {
  scegli_lingua(language);
  Lines l;
  righe_della_somma(v[0], v[1], v[2], v[3], v[4], v[5], l.first, l.second);
  scegli_lingua(ITALIANO);
  return l;
}

// A pulsation of the other sign is the same frequency: sin(-p t + f) = -sin(p t - f).
TEST(SumInNumbers, ResultantsAndBeatsOfTheLessons) {
  struct Case { std::vector<double> v; const char *first, *second; };
  const Case cases[] = {
      {{30, 2, 0, 30, 2, 0}, "S = 60 cos ( 2 T + 0 )", "sfasamento 0 rad = 0\xF8"},
      {{30, 2, 0, 30, 2, 31.4159}, "S = 0 cos ( 2 T + 15.71 )", "sfasamento 3.14 rad = 180\xF8"},
      {{30, 2, 0, 30, 2, 20.944}, "S = 30 cos ( 2 T + 10.47 )", "sfasamento 2.09 rad = 120\xF8"},
      {{20, 2, 0, 10, 2, 15.708}, "S = 22.36 cos ( 2 T + 4.64 )", "sfasamento 1.57 rad = 90\xF8"},
      {{30, 2, 0, 30, 2, 10}, "S = 52.65 cos ( 2 T + 5 )", "sfasamento 1 rad = 57.3\xF8"},
      {{20, 3, 10, 20, 3, 0}, "S = 35.1 cos ( 3 T + 5 )", "sfasamento -1 rad = -57.3\xF8"},
      {{-20, 1, 0, 10, 1, 0}, "S = 10 cos ( 1 T + 31.42 )", "sfasamento 0 rad = 0\xF8"},
      {{20, -2, 0, 20, 2, 0}, "S = 0 cos ( 2 T + 0 )", "sfasamento 0 rad = 0\xF8"},
      {{20, -2, 5, 20, 2, -5}, "S = 0 cos ( 2 T + 0 )", "sfasamento 0 rad = 0\xF8"},
      {{20, -2, 0, -20, 2, 0}, "S = 40 cos ( 2 T + 31.42 )", "sfasamento 0 rad = 0\xF8"},
      {{20, 4.4, 0, 20, 4.5, 0}, "battimenti 10 Hz, periodo 100 ms", ""},
      {{10, -4.4, 0, 10, 4.5, 0}, "battimenti 10 Hz, periodo 100 ms", ""},
      // Longer than the panel: the period goes on the second line.
      {{10, 2, 0, 10, 3.5, 0}, "battimenti 150 Hz,", "periodo 6.667 ms"},
      {{10, 1, 0, 10, 1.001, 0}, "battimenti 0.1 Hz,", "periodo 10000 ms"},
      {{1, 16777215.5, 0, 1, 1, 0}, "battimenti 1.678e+09 Hz,", "periodo 5.96e-07 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const Lines l = lines_of(c.v);
    EXPECT_EQ(l.first, c.first);
    EXPECT_EQ(l.second, c.second);
    if (c.v[1] != c.v[4]) continue;
    const double dphi = (c.v[5] - c.v[2]) * 0.1;
    const double formula = std::sqrt(c.v[0] * c.v[0] + c.v[3] * c.v[3] + 2 * c.v[0] * c.v[3] * std::cos(dphi));
    EXPECT_NEAR(std::strtod(l.first.c_str() + 4, nullptr), formula, 0.005) << "sqrt(a1² + a2² + 2 a1 a2 cos dphi)";
  }
  const Lines english = lines_of({20, 4.4, 0, 20, 4.5, 0}, INGLESE);
  EXPECT_EQ(english.first, "beats 10 Hz, period 100 ms");
  EXPECT_EQ(lines_of({30, 2, 0, 30, 2, 10}, INGLESE).second, "phase difference 1 rad = 57.3\xF8");
}

// Amplitudes near the largest double whose phasors' sum overflows: the phase is still
// the sum's, and an amplitude beyond the largest double is inf.
TEST(SumInNumbers, HugeAmplitudesKeepTheirPhase) {
  struct Case { std::vector<double> v; const char* first; };
  const Case cases[] = {
      {{1.7e308, 2, 5, 1.7e308, 2, 5}, "S = inf cos ( 2 T + 5 )"},
      {{1.7e308, 2, 5, 1.7e308, 2, 6}, "S = inf cos ( 2 T + 5.5 )"},
      {{1.7e308, 2, 5, -1.6e308, 2, 5}, "S = 1e+307 cos ( 2 T + 5 )"},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.v).first, c.first);
}

// The resultant against the sum itself, at random times, for values of every size and
// pulsations of either sign.
TEST(SumInNumbers, TheResultantIsTheSumAtEveryTime) {
  std::mt19937_64 random(24);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double sizes[] = {1e-9, 1e-3, 1, 40, 1e6, 1e150};
  for (int i = 0; i < 20000; ++i) {
    const double a1 = unit(random) * sizes[i % 6], a2 = unit(random) * sizes[(i / 6) % 6];
    const double p1 = unit(random) * 100, f1 = unit(random) * 200, f2 = unit(random) * 200;
    const double p2 = i % 3 == 0 ? -p1 : p1;
    double amplitude, pulsation, phase;
    ASSERT_EQ(risultante(a1, p1, f1, a2, p2, f2, amplitude, pulsation, phase), 1);
    EXPECT_GE(amplitude, 0);
    EXPECT_EQ(pulsation, std::fabs(p1));
    EXPECT_LE(std::fabs(phase), 10 * pi + 1e-9);
    for (const double t : {0.0, 0.7, 2.1, 4.0}) {
      const double sum = a1 * std::sin(p1 * t + f1 * 0.1) + a2 * std::sin(p2 * t + f2 * 0.1);
      ASSERT_NEAR(amplitude * std::sin(pulsation * t + phase * 0.1), sum, 1e-9 * (std::fabs(a1) + std::fabs(a2)))
          << i;
    }
  }
}

// `shown` as a number, within what its digits claim of `value` (and `least`).
::testing::AssertionResult shows(const std::string& shown, long double value, long double least) {
  char* end = nullptr;
  const long double read = std::strtold(shown.c_str(), &end);
  if (shown.empty() || (*end != '\0' && *end != '\xF8')) return ::testing::AssertionFailure() << "'" << shown << "' is no number";
  if (std::fabs(read - value) <= shown_rounding(shown, least)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << shown << "' for " << static_cast<double>(value);
}

// Values of every size, pulsations of either sign, equal and opposite amplitudes, phases
// up to 1e15, differences of pulsation down to one unit in the last place: in every
// language both lines fit the panel whole, and each number they show is the formula's
// to its digits: the resultant's amplitude, pulsation and phase, the phase difference,
// the beats and their period.
TEST(SumInNumbers, LinesOfEveryScaleFitThePanelAndFollowTheFormula) {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double amplitudes[] = {1e-300, 1e-9, 0.04, 1, 43, 1999.99, 1e5, 3e7, 1e17, 1e150, 1e300, 1.7e308};
  const double pulsations[] = {1e-12, 0.5, 5, 1000.5, 1e6, 1e12};
  const double phases[] = {0, 100, 1e4, 1e15};
  auto pick = [&](const auto& list) { return list[random() % (sizeof list / sizeof list[0])]; };
  for (int i = 0; i < 20000; ++i) {
    double b1 = unit(random) * pick(amplitudes), q1 = unit(random) * pick(pulsations), g1 = unit(random) * pick(phases);
    double b2 = i % 4 == 0 ? -b1 : unit(random) * pick(amplitudes), g2 = unit(random) * pick(phases);
    double q2 = i % 3 == 0 ? q1 : i % 3 == 1 ? -q1 : q1 * (1 + unit(random) * std::ldexp(1.0, -static_cast<int>(random() % 53)));
    const int language = i % LINGUE;
    scegli_lingua(language);
    std::string first, second;
    righe_della_somma(b1, q1, g1, b2, q2, g2, first, second);
    const std::string label = testo(T_SFASAMENTO);
    scegli_lingua(ITALIANO);
    SCOPED_TRACE(first + " / " + second);
    ASSERT_LE(first.size(), 32u);
    ASSERT_LE(second.size(), 32u);
    if (q1 < 0) b1 = -b1, q1 = -q1, g1 = -g1;  // the same frequency: sin(-q t + g) = -sin(q t - g)
    if (q2 < 0) b2 = -b2, q2 = -q2, g2 = -g2;
    if (q1 != q2) {
      if (language != ITALIANO) continue;
      const long double hz = std::fabs(static_cast<long double>(q1) - q2) * 100;
      const std::string both = first + " " + second;
      ASSERT_TRUE(shows(word_after(both, "battimenti "), hz, 0));
      ASSERT_TRUE(shows(word_after(both, "periodo "), 1000 / hz, 0));
      continue;
    }
    ASSERT_EQ(first.substr(0, 4), "S = ");
    const long double real = b1 * std::cos(static_cast<long double>(g1 * 0.1)) + b2 * std::cos(static_cast<long double>(g2 * 0.1));
    const long double imaginary = b1 * std::sin(static_cast<long double>(g1 * 0.1)) + b2 * std::sin(static_cast<long double>(g2 * 0.1));
    const long double amplitude = std::hypot(real, imaginary), size = std::fabs(b1) + std::fabs(b2);
    ASSERT_TRUE(shows(word_after(first, "S = "), amplitude, 0.005L + size * 1e-15L));
    ASSERT_TRUE(shows(word_after(first, "( "), q1, 0));
    const std::string phase = word_after(first, "T + ");
    // The closing parenthesis may be all that does not fit; the phase is shown whole.
    const bool closed = first.size() >= 2 && first.compare(first.size() - 2, 2, " )") == 0;
    ASSERT_TRUE(closed || (first.size() + 2 > 32 && first.compare(first.size() - phase.size(), phase.size(), phase) == 0));
    if (amplitude > size * 1e-9L) {
      // The phase in (-10 pi, 10 pi], of the sum's phasor.
      const long double expected = std::atan2(imaginary, real) / 0.1L, read = std::strtold(phase.c_str(), nullptr);
      const long double turns = std::round((read - expected) / (20 * pi));
      ASSERT_TRUE(shows(phase, expected + turns * 20 * pi, 0.005L + 1e-6L)) << "phase";
    }
    const long double radians = (g2 - g1) * 0.1;
    ASSERT_TRUE(shows(word_after(second, label), radians, 0.005L));
    // Degrees that do not fit beside the radians, as the format writes them, are left out.
    const std::string degrees = word_after(second, "rad = ");
    if (degrees.empty()) {
      ASSERT_EQ(second.substr(second.size() - 4), " rad");
      const double rounded = std::round(radians * 180 / pi * 10) / 10;
      ASSERT_GT(label.size() + word_after(second, label).size() + 7 + platform::format_number(rounded).size() + 1, 32u);
      continue;
    }
    ASSERT_TRUE(shows(degrees, radians * 180 / pi, 0.05L + std::fabs(radians) * 1e-13L));
  }
}

headless::Script& enter(headless::Script& user, const char* values) {
  return user.wait(100).click(60, 50).type(values).wait(100).click(80, 90).wait(100);
}

// Two lines in the 8 x 8 font between the equations, in yellow on the panel's black.
Lines lines_shown(const std::vector<std::uint8_t>& pixels) {
  auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
  return {trimmed(small_text_at(pixels, 192, 64, 32, 12, 0)), trimmed(small_text_at(pixels, 192, 73, 32, 12, 0))};
}

TEST(SumInNumbers, F4ShowsTheLinesBetweenTheEquationsAndTakesThemAway) {
  headless::Script user;
  user.wait(100).key(Key::kF4).wait(100).snapshot("before any entry");
  enter(user, "30 2 0 30 2 10\n").snapshot("plotted");
  user.key(Key::kF4).wait(100).snapshot("shown");
  user.click(530, 50).type("30\n2\n0\n30\n2\n31.4159\n").wait(100).snapshot("changed");
  user.key(Key::kRight).key(Key::kRight).key(Key::kUp, true).wait(200).snapshot("nudged");
  user.key(Key::kF4).wait(100).snapshot("taken away");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);

  const auto before = snapshot_named("before any entry").pixels;
  EXPECT_EQ(count_colour(before, 0, 0, 639, 479, 12), 0) << "nothing to show before any entry";
  const auto plotted = snapshot_named("plotted").pixels, shown = snapshot_named("shown").pixels;
  const Lines l = lines_shown(shown);
  EXPECT_EQ(l.first, "S = 52.65 cos ( 2 T + 5 )");
  EXPECT_EQ(l.second, "sfasamento 1 rad = 57.3\xF8");
  // Everything but the two lines stays as it was, the equations too.
  std::vector<std::uint8_t> outside = shown;
  for (int y = 64; y <= 79; ++y)
    for (int x = 183; x <= 447; ++x) outside[y * 640 + x] = plotted[y * 640 + x];
  EXPECT_TRUE(same_screen(plotted, outside, "sum-lines-outside"));

  EXPECT_EQ(lines_shown(snapshot_named("changed").pixels).first, "S = 0 cos ( 2 T + 15.71 )");
  const auto nudged = snapshot_named("nudged").pixels;
  EXPECT_EQ(lines_shown(nudged).first, "battimenti 100 Hz, periodo 10 ms") << "P1 nudged to 3";
  // Taken away, the lines leave the panel's black and nothing else changes.
  const auto taken_away = snapshot_named("taken away").pixels;
  EXPECT_EQ(count_colour(taken_away, 183, 64, 447, 79, 0), 265 * 16);
  std::vector<std::uint8_t> blanked = nudged;
  for (int y = 64; y <= 79; ++y)
    for (int x = 183; x <= 447; ++x) blanked[y * 640 + x] = 0;
  EXPECT_TRUE(same_screen(blanked, taken_away, "sum-lines-taken-away"));
}

}  // namespace
