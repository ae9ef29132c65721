// SPDX-License-Identifier: MIT
// Measuring on the plot: the readings at a column, the mark and its interval, the
// hairline that follows the keys and the pointer, and the screen given back whole.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/finestra.h"
#include "app/misura.h"
#include "app/onde.h"
#include "support/screen_check.h"
#include "support/session.h"
#include "support/shown_number.h"

namespace {

using platform::Key;

const double pi = 3.14159265358979323846;

// A time in ms of column `c` at window `n`: 0.01 rad a column at 100 Hz a unit.
double ms_of(int c, int n) { return (c - 23) * 0.01 / (2 * pi * 100) * 1000 * n; }

// The number after `label` in `text`.
double number_after(const std::string& text, const std::string& label) {
  // A missing label is reported here and gives NAN, which also fails the caller's comparison,
  // since no difference with NAN is within a tolerance. strtod stops at the first character that
  // is not part of a number, so a unit such as "ms" may follow directly.
  const std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << label << " in " << text;
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST(Measuring, ReadingsOfAColumn) {
  // In the first case column 183 is 160 columns from the left edge: 160 * 0.01 = 1.6 rad, or 2.546
  // ms at 628.3 rad/s, shown as 2.55. The height is -10 * sin(1.6) = -9.996, shown as -10.
  struct Case { std::vector<double> v; int window, column; const char *time, *heights; };
  const Case cases[] = {
      {{10, 1, 0, 20, 0, 0}, 1, 183, "t=2.55ms", "1:-10 2:0 s:-10"},  // rows grow downwards
      {{30, 2, 0, 25, 3, 5}, 1, 323, "t=4.77ms", "1:+8.4 2:+1.9 s:+10.3"},
      {{30, 2, 0, 25, 3, 5}, 20, 330, "t=97.72ms", "1:+8.2 2:-15.2 s:-7"},
      {{20, 4.4, 0, 20, 4.5, 0}, 1, 23, "t=0ms", "1:0 2:0 s:0"},
      {{0.04, 1, 0, -0.04, 1, 0}, 1, 300, "t=4.41ms", "1:0 2:0 s:0"},  // no -0
      {{20, 4.4, 0, 20, 4.5, 0}, 100, 618, "t=946.97ms", "1:+17.4 2:-15.2 s:+2.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heights);
    reset_program_state();
    a1 = c.v[0], p1 = c.v[1], f1 = c.v[2], a2 = c.v[3], p2 = c.v[4], f2 = c.v[5];
    ASSERT_EQ(finestra_scegli(c.window), 1);
    EXPECT_EQ(tempo_della_colonna(c.column), c.time);
    EXPECT_EQ(altezze_della_colonna(c.column), c.heights);
  }
  // The window is global state, so it is put back for the tests that follow.
  finestra_azzera();
}

// Random columns, values and windows: each reading is the formula's, as written by
// the number format to its digits.
TEST(Measuring, ReadingsFollowTheFormulaEverywhere) {
  // The fixed seed gives the same 5000 cases in each run, so a failure can be repeated.
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> unit(-1, 1);
  const int windows[] = {1, 2, 5, 10, 20, 50, 100};
  for (int i = 0; i < 5000; ++i) {
    reset_program_state();
    a1 = unit(random) * 60, p1 = unit(random) * (i % 2 ? 300 : 5), f1 = unit(random) * 100;
    a2 = unit(random) * 60, p2 = unit(random) * (i % 3 ? 300 : 5), f2 = unit(random) * 100;
    const int n = windows[i % 7];
    finestra_scegli(n);
    // The plot has 596 columns, 23 to 618, and x is counted from its left edge.
    const int column = 23 + static_cast<int>(random() % 596);
    const double x = column - 23;
    // The window factor n stretches the pulsation but not the phase. With n = 20 and a pulsation
    // of 2, one column is 20 * 2 * 0.01 = 0.4 rad. The minus sign turns rows, which grow
    // downwards, into heights.
    const double h1 = -a1 * std::sin(n * p1 * 0.01 * x + f1 * 0.1);
    const double h2 = -a2 * std::sin(n * p2 * 0.01 * x + f2 * 0.1);
    const std::string heights = altezze_della_colonna(column);
    // Heights are shown to one decimal, so half a unit of it is the largest rounding error, with
    // 1e-9 to spare for ties.
    ASSERT_NEAR(number_after(heights, "1:"), h1, 0.05 + 1e-9) << heights;
    ASSERT_NEAR(number_after(heights, "2:"), h2, 0.05 + 1e-9) << heights;
    // The sum is compared with the unrounded h1 + h2. Adding the two shown heights could be off by
    // a whole tenth.
    ASSERT_NEAR(number_after(heights, "s:"), h1 + h2, 0.05 + 1e-9) << heights;
    ASSERT_NEAR(number_after(tempo_della_colonna(column), "t="), ms_of(column, n), 0.005 + 1e-9);
    const int mark = 23 + static_cast<int>(random() % 596);
    const std::string interval = intervallo(mark, column);
    const double dt = std::fabs(ms_of(column, n) - ms_of(mark, n));
    ASSERT_NEAR(number_after(interval, "dt="), dt, 0.005 + 1e-9) << interval;
    // The frequency has four significant digits, so its rounding error is at most 5e-4 of its
    // value. Equal columns have no interval to divide by, and the text then leaves the frequency
    // out.
    if (mark != column) ASSERT_NEAR(number_after(interval, "ms "), 1000 / dt, 1000 / dt * 5e-4) << interval;
    else ASSERT_EQ(interval, "dt=0ms");
  }
  finestra_azzera();
}

// For a string of spaces or an empty one the search returns npos, and npos + 1 wraps to 0, so
// everything is erased.
std::string trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

// Values of every size, pulsations of either sign, phases up to 1e15: the three
// heights fit their row whole, each the plot's own value at the column to the digits
// it shows (an overflowing sum shows as inf).
TEST(Measuring, ReadingsOfEveryScaleFitTheirRowAndFollowTheFormula) {
  std::mt19937_64 random(81);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double amplitudes[] = {1e-300, 1e-9, 0.04, 1, 43, 1e4, 1e5, 1e6, 3e7, 1e10, 1e17, 1e150, 1e300, 1.7e308};
  const double pulsations[] = {1e-12, 0.5, 5, 300, 1e6, 1e12};
  const double phases[] = {0, 100, 1e6, 1e15};
  const int windows[] = {1, 2, 5, 10, 20, 50, 100};
  // The list comes in by reference and stays an array, which sizeof needs to give its length.
  auto pick = [&](const auto& list) { return list[random() % (sizeof list / sizeof list[0])]; };
  for (int i = 0; i < 20000; ++i) {
    reset_program_state();
    a1 = unit(random) * pick(amplitudes), p1 = unit(random) * pick(pulsations), f1 = unit(random) * pick(phases);
    a2 = i % 4 == 0 ? -a1 : unit(random) * pick(amplitudes);  // opposite amplitudes cancel in the sum
    // When both signs are turned and the phases are 0, the second wave equals the first. The sum
    // is then doubled, which for the largest amplitudes passes the range of a double.
    p2 = i % 5 == 0 ? -p1 : unit(random) * pick(pulsations), f2 = unit(random) * pick(phases);
    const int n = windows[i % 7];
    finestra_scegli(n);
    const int column = 23 + static_cast<int>(random() % 596);
    const double x = column - 23;
    // The sine's argument is computed in double, in this order. A phase of 1e15 makes it about
    // 1e14, where neighbouring doubles are 1/64 rad apart, so another grouping of the factors
    // could give a visibly different height. The product with the amplitude is taken in long
    // double.
    const long double h1 = -static_cast<long double>(a1) * std::sin(n * p1 * 0.01 * x + f1 * 0.1);
    const long double h2 = -static_cast<long double>(a2) * std::sin(n * p2 * 0.01 * x + f2 * 0.1);
    // The plot adds the waves to their axes' rows and back: its rounding at their size.
    const long double rows = 4 * DBL_EPSILON * (std::fabs(h1) + std::fabs(h2) + 400);
    const std::string heights = altezze_della_colonna(column);
    // The panel's row has 32 cells, the same number the tests read back with text_at.
    ASSERT_LE(heights.size(), 32u) << heights;
    const struct { const char* label; long double value; } readings[] = {{"1:", h1}, {"2:", h2}, {"s:", h1 + h2}};
    for (const auto& r : readings) {
      const std::string shown = word_after(heights, r.label);
      ASSERT_FALSE(shown.empty()) << heights;
      const long double value = std::strtold(shown.c_str(), nullptr);
      if (shown == "+inf" || shown == "-inf") {
        // An infinite reading is right only if the true value is beyond the largest double or
        // within rounding of it, and then the sign must agree as well.
        ASSERT_GT(std::fabs(r.value), DBL_MAX * (1 - 1e-15L)) << heights;
        ASSERT_EQ(value > 0, r.value > 0) << heights;
        continue;
      }
      // The error allowed depends on the digits shown: a long number written with fewer digits has
      // a larger rounding step than the 0.05 of one decimal.
      ASSERT_LE(std::fabs(value - r.value), shown_rounding(shown, 0.05L) + rows + 1e-9L)
          << r.label << " in " << heights << " for " << a1 << " " << p1 << " " << f1 << " " << a2 << " " << p2 << " "
          << f2 << " at " << column << " x" << n;
    }
  }
  finestra_azzera();
}

// The panel shows the readings as they are, also where they are long.
TEST(Measuring, ThePanelShowsTheWholeReadings) {
  for (const char* values : {"1e6,1,0,1e6,1,1", "-1.7e308,3,-1e15,1.7e308,-2,7", "30,2,0,25,3,5"}) {
    SCOPED_TRACE(values);
    headless::Script user;
    // The snapshot comes before Esc, while the readings are still on the panel.
    click_close_box(user.wait(100).snapshot("measured").key(Key::kEscape).wait(100));
    ASSERT_EQ(run_program(user, {"--values", values, "--draw", "--measure", "180"}), 0);
    // The run is over, but the values and the window it used are globals and still set, so the
    // reading computed now is for the same plot.
    EXPECT_EQ(trimmed(text_at(snapshot_named("measured").pixels, 25, 5, 32)), altezze_della_colonna(180));
  }
  finestra_azzera();
}

TEST(Measuring, TheIntervalFromTheMarkAndItsFrequency) {
  struct Case { int window, mark, column; const char* text; };
  // The frequency comes from the exact interval, not from the shown one: 4.9975 ms is written as
  // 5ms but gives 200.1Hz, not 200. Likewise one column is 0.0159 ms, shown as 0.02, and gives
  // 62830Hz. No wave values are set, since an interval depends on the window and the two columns
  // alone.
  const Case cases[] = {
      {1, 23, 337, "dt=5ms 200.1Hz"},      // 314 columns: 4.997 ms
      {1, 337, 23, "dt=5ms 200.1Hz"},      // either way round
      {20, 23, 337, "dt=99.95ms 10.01Hz"},
      {1, 100, 101, "dt=0.02ms 62830Hz"},
      {5, 200, 200, "dt=0ms"},
  };
  for (const Case& c : cases) {
    finestra_scegli(c.window);
    EXPECT_EQ(intervallo(c.mark, c.column), c.text);
  }
  finestra_azzera();
}

headless::Script& enter(headless::Script& user, const char* values) {
  return user.wait(100).click(60, 50).type(values).wait(100);
}
headless::Script& plot(headless::Script& user) { return user.click(80, 90).wait(200); }
headless::Script& keys(headless::Script& user, Key key, int times, bool shift = false) {
  // The pause after each key leaves time for it to be handled and drawn before the next one.
  for (int i = 0; i < times; ++i) user.key(key, shift).wait(30);
  return user.wait(50);
}

// Which columns of the bands hold a hairline of `colour` from row 118 to 462.
std::vector<int> lines_of(const std::vector<std::uint8_t>& pixels, int colour) {
  std::vector<int> columns;
  // Rows 118 to 462 are 345 pixels, and all of them must have the colour, so a curve, a label or a
  // broken line is not taken for a hairline. The search goes a little past columns 23 to 618 to
  // catch a line drawn outside the plot.
  for (int x = 20; x <= 620; ++x)
    if (count_colour(pixels, x, 118, x, 462, colour) == 345) columns.push_back(x);
  return columns;
}

TEST(Measuring, KeysAndThePointerMoveTheLineAClickOrEnterMarks) {
  headless::Script user;
  // F8 puts the line at the pointer's column, 323. Three steps right make 326, and Left with Shift
  // goes back ten, to 316.
  plot(enter(user, "30 2 0 25 3 5\n")).move(323, 130).wait(50).key(Key::kF8).wait(100).snapshot("at pointer");
  keys(user, Key::kRight, 3);
  keys(user, Key::kLeft, 1, true).snapshot("keys");
  user.move(400, 300).wait(100).snapshot("follows");
  user.move(400, 60).wait(50).move(200, 60).wait(100).snapshot("off the plot");
  // The click marks column 250 and the line then follows to 264. Those 14 columns are 0.14 rad, or
  // 0.2228 ms, which gives 4488Hz.
  user.click(250, 420).wait(100).move(264, 400).wait(100).snapshot("marked");
  // The press marks column 30. Dragging to x = 5 takes the line to the first column, 23, and no
  // further, 7 columns from the mark.
  user.move(30, 300).press().wait(50).move(5, 200).wait(50).snapshot("dragged").release().wait(50);
  keys(user, Key::kEnter, 1).snapshot("entered");
  click_close_box(user.key(Key::kEscape).wait(100));
  ASSERT_EQ(run_program(user), 0);

  struct Step { const char* snapshot; std::vector<int> line, mark; const char* row6; };
  const Step steps[] = {
      {"at pointer", {323}, {}, ""},
      {"keys", {316}, {}, ""},
      {"follows", {400}, {}, ""},
      {"off the plot", {400}, {}, ""},  // the pointer above the plot leaves the line
      {"marked", {264}, {250}, "dt=0.22ms 4488Hz"},
      {"dragged", {23}, {30}, "dt=0.11ms 8976Hz"},  // held down, it follows off the plot
      {"entered", {23}, {}, "dt=0ms"},              // the mark under the line
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.snapshot);
    const auto pixels = snapshot_named(s.snapshot).pixels;
    EXPECT_EQ(lines_of(pixels, 12), s.line);
    EXPECT_EQ(lines_of(pixels, 14), s.mark);
    // Row 4 holds the time and row 6 the interval, which stays blank until there is a mark.
    EXPECT_EQ(trimmed(text_at(pixels, 25, 4, 32)), tempo_della_colonna(s.line[0]));
    EXPECT_EQ(trimmed(text_at(pixels, 25, 6, 32)), s.row6);
  }
}

// Each setup, then F8, moves, a mark and Esc: the screen as before F8, every pixel.
TEST(Measuring, EscGivesBackEveryPixel) {
  // The options go to the command line and the steps are added to the script before measuring
  // starts. The steps are plain function pointers, so their lambdas can't capture anything.
  struct Setup { const char* what; std::vector<std::string> options; void (*steps)(headless::Script&); };
  const Setup setups[] = {
      {"a plot", {}, [](headless::Script& u) { plot(enter(u, "30 2 0 25 3 5\n")); }},
      {"a plot stopped by Esc", {},
       [](headless::Script& u) { enter(u, "30 2000 0 25 3000 5\n").click(80, 90).wait(1).type("\x1b").wait(500); }},
      {"dimmed curves", {"--values", "30,2,0,25,3,5", "--draw", "--then", "20,3,1,40,1,0"},
       [](headless::Script&) {}},
      {"a window of 50 and the sum lines", {"--values", "20,4.4,0,20,4.5,0", "--draw", "--window", "50", "--sum"},
       [](headless::Script&) {}},
      {"a value being nudged", {"--values", "30,2,0,25,3,5", "--draw"},
       [](headless::Script& u) { keys(u, Key::kRight, 2); keys(u, Key::kUp, 1); }},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    headless::Script user;
    user.wait(100);
    s.steps(user);
    user.move(300, 200).wait(100).snapshot("before").key(Key::kF8).wait(100);
    // The line jumps 50 columns by keys, then a mark is set at 100 and the line ends at 500, so
    // pixels have to be restored under several old positions as well as under the mark and the
    // last line.
    keys(user, Key::kRight, 5, true);
    user.click(100, 400).wait(50).move(500, 250).wait(100).snapshot("measuring");
    user.key(Key::kEscape).wait(100).snapshot("after");
    click_close_box(user);
    ASSERT_EQ(run_program(user, s.options), 0);
    // This shows that measuring was really on. Without it, equal screens before and after would
    // prove nothing.
    EXPECT_EQ(lines_of(snapshot_named("measuring").pixels, 12), std::vector<int>{500});
    EXPECT_TRUE(same_screen(snapshot_named("before").pixels, snapshot_named("after").pixels,
                            std::string("measure-") + s.what));
  }
}

TEST(Measuring, OtherKeysAndClicksEndItAndThenDoTheirWork) {
  // `ending` is the input that ends measuring, and `same` is what the run without measuring gets
  // in its place. F8 does nothing but end it, so its counterpart is empty.
  struct Case { const char* what; void (*ending)(headless::Script&); void (*same)(headless::Script&); };
  const Case cases[] = {
      {"F8", [](headless::Script& u) { u.key(Key::kF8); }, [](headless::Script&) {}},
      {"a press on DISEGNA ONDA", [](headless::Script& u) { u.move(80, 90).press().wait(50).release(); },
       [](headless::Script& u) { u.move(80, 90).press().wait(50).release(); }},
      {"Up", [](headless::Script& u) { u.key(Key::kUp); }, [](headless::Script& u) { u.key(Key::kUp); }},
      {"F9", [](headless::Script& u) { u.key(Key::kF9); }, [](headless::Script& u) { u.key(Key::kF9); }},
      {"F4", [](headless::Script& u) { u.key(Key::kF4); }, [](headless::Script& u) { u.key(Key::kF4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Script measured, plain;
    for (headless::Script* u : {&measured, &plain}) enter(*u, "30 2 0 25 3 5\n").move(300, 200).wait(50);
    measured.key(Key::kF8).wait(50).key(Key::kRight).wait(50);
    c.ending(measured);
    c.same(plain);
    for (headless::Script* u : {&measured, &plain}) u->wait(300).snapshot("end");
    click_close_box(measured);
    click_close_box(plain);
    ASSERT_EQ(run_program(measured), 0);
    // A copy is needed, because the second run takes a snapshot under the same name.
    const auto after_measuring = snapshot_named("end").pixels;
    ASSERT_EQ(run_program(plain), 0);
    EXPECT_TRUE(same_screen(snapshot_named("end").pixels, after_measuring, std::string("measure-end-") + c.what));
  }
}

TEST(Measuring, BeforeAnyEntryF8DoesNothing) {
  headless::Script user;
  // Right is pressed after F8 so that a measuring mode started without a visible line would show
  // itself by moving one.
  user.wait(100).snapshot("main").key(Key::kF8).wait(100).key(Key::kRight).wait(100).snapshot("after");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_TRUE(same_screen(snapshot_named("main").pixels, snapshot_named("after").pixels, "measure-before-entry"));
}

}  // namespace
