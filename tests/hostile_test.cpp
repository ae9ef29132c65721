// SPDX-License-Identifier: MIT
// Whole sessions of the real program with hostile input: each ends promptly, with no
// crash, and the program goes on or ends with status 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/onde.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

TEST(Hostile, InfinitiesAndNaNTypedAsValuesAreNoNumbers) {
  headless::Script user;
  // Each refused line uses up one value as 0 and loses its remainder, such as the 1 after INF.
  // 1e309 is refused too, being above the largest double, about 1.8e308. Six refusals fill all six
  // values, so the good line after them comes too late to change any.
  user.wait(50).click(60, 50).type("inf\nnan\n-inf\nINF 1\n1e309\n-1e400\n").type("1 2 3 4 5 6\n").click(60, 90);
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_EQ(waves(), (std::vector<double>{0, 0, 0, 0, 0, 0}));
}

TEST(Hostile, ExtremeValuesArePlottedAndShownWithoutHarm) {
  headless::Script user;
  user.wait(50).click(60, 50).type("1e308 -1e308 5e-324 -1e308 1e308 1e308\n").click(60, 90).wait(50).snapshot("plot");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_EQ(a1, 1e308);
  // The smallest subnormal must arrive intact, not flushed to 0.
  EXPECT_EQ(f1, 5e-324);
  const auto& s = snapshot_named("plot").pixels;
  // 5e-324 is stored as about 4.940656e-324, hence the digits shown; the 38 columns read stop just
  // before the exponent.
  EXPECT_EQ(text_at(s, 25, 4, 38), "Y = 1e+308 cos ( -1e+308 T + 4.940656e");
}

TEST(Hostile, UnusableAndHugePulsationSumsEndPromptly) {
  struct Case { const char* values; bool needs_esc; };
  // The pulsations, second and fifth values, add up to 0, -2 and 1e15; only the last plot is sent
  // Esc.
  for (const Case c : {Case{"10 0 0 10 0 0\n", false}, Case{"10 -3 0 10 1 0\n", false},
                       Case{"10 5e14 0 10 5e14 0\n", true}}) {
    headless::Script user;
    user.wait(50).click(60, 50).type(c.values).click(60, 90).wait(200);
    if (c.needs_esc) user.type("\x1b");
    user.move(300, 300);
    click_close_box(user);
    EXPECT_EQ(run_program(user), 0) << c.values;
    EXPECT_LT(headless::now_ms(), 10000u) << c.values;
  }
}

TEST(Hostile, AHundredThousandCharacterLine) {
  headless::Script user;
  user.wait(50).click(60, 50).type(std::string(100000, '7') + "\n").type(std::string(100000, 'x') + "\n");
  std::string many;
  // The two lines before leave the first two values at 0, so four of these ones are taken and the
  // rest of the line is surplus.
  for (int i = 0; i < 50000; ++i) many += "1 ";
  user.type(many + "\n").move(300, 300);
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_EQ(waves(), (std::vector<double>{0, 0, 1, 1, 1, 1}));
}

TEST(Hostile, KeysTypedWhileAPlotRunsGoNowhere) {
  headless::Script user;
  // The nines arrive while the plot is still running. Were they kept for the next entry, they
  // would fill its six values ahead of 1 to 6.
  user.wait(50).click(60, 50).type("10 1e7 0 10 1e7 0\n").click(60, 90).wait(50).type("9 9 9 9 9 9\n\b\b");
  // Esc has to come before the second click, which opens a fresh entry.
  user.wait(50).type("\x1b").move(300, 300).wait(50).click(60, 50).type("1 2 3 4 5 6\n").move(300, 300);
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
