// SPDX-License-Identifier: MIT
// Entering and changing the wave values through the text console, as a user types them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/onde.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// Only the closing is shared, because a test queues its typed input in a script and hands that
// script to start_graphics itself.
class Entry : public ::testing::Test {
 protected:
  void TearDown() override { closegraph(); }
};

TEST_F(Entry, SixPromptsInTheirCellsReadTheSixValuesInOrder) {
  headless::Script user;
  // The steps run in order, so the snapshot shows the screen while the sixth prompt still waits
  // for its answer.
  user.type("1\n2\n3\n4\n5\n").snapshot("before last").type("6\n");
  start_graphics(user);
  new_onda();
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  const auto& s = snapshot_named("before last").pixels;
  EXPECT_EQ(text_at(s, 5, 9, 25), "Ampiezza della 1\xF8 onda: 1");
  EXPECT_EQ(text_at(s, 5, 10, 27), "Pulsazione della 1\xF8 onda: 2");
  EXPECT_EQ(text_at(s, 5, 11, 21), "Fase della 1\xF8 onda: 3");
  // Text rows count from 1 and are 16 pixels high, so row 12 covers y = 176 to 191, the gap
  // between the two waves.
  EXPECT_EQ(count_colour(s, 23, 16 * 11, 297, 16 * 12 - 1, 15), 0) << "row 12 stays empty";
  EXPECT_EQ(text_at(s, 5, 13, 25), "Ampiezza della 2\xF8 onda: 4");
  EXPECT_EQ(text_at(s, 5, 14, 27), "Pulsazione della 2\xF8 onda: 5");
  EXPECT_EQ(text_at(s, 5, 15, 20), "Fase della 2\xF8 onda: ");
  // The input panel over a dark-grey plot area.
  EXPECT_EQ(s[110 * 640 + 10], 1);
  EXPECT_EQ(s[120 * 640 + 20], 2);
  // Afterwards: the equations, and three empty bands in place of the input panel.
  const auto after = current_indices();
  // The equation takes 21 cells; the three after it must be blank.
  EXPECT_EQ(text_at(after, 25, 4, 24), "Y = 1 cos ( 2 T + 3 )   ");
  EXPECT_EQ(text_at(after, 25, 6, 24), "Y = 4 cos ( 5 T + 6 )   ");
  EXPECT_EQ(count_colour(after, 10, 110, 630, 470, 15), 0);
  EXPECT_EQ(after[160 * 640 + 300], 1);
  // A new entry leaves the flag at 0, whereas cambia_valori sets it to 1.
  EXPECT_EQ(canc_old, 0);
  EXPECT_EQ(ka1, 0);
}

TEST_F(Entry, NumbersOnOneLineAreTakenByTheFollowingPromptsWithoutWaiting) {
  headless::Script user;
  // The first prompt takes 1, and the 2 and 3 left on the line answer the next two, so the program
  // next waits at the second wave's amplitude.
  user.type("1 2 3\n").snapshot("second wave").type("4 5 6\n");
  start_graphics(user);
  new_onda();
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  const auto& s = snapshot_named("second wave").pixels;
  EXPECT_EQ(text_at(s, 5, 10, 26), "Pulsazione della 1\xF8 onda: ");
  EXPECT_EQ(text_at(s, 5, 11, 20), "Fase della 1\xF8 onda: ");
  EXPECT_EQ(text_at(s, 5, 13, 24), "Ampiezza della 2\xF8 onda: ");
}

TEST_F(Entry, BadTextLeavesTheValueAndIsDiscardedToTheEndOfItsLine) {
  struct Case { const char* typed; std::vector<double> values; };
  // In the first case a1 takes 0, p1 fails on the comma and keeps -1, and f1 goes on with 7 from
  // the next line; the final 11 is never asked for. A number too large for a double, such as
  // 1e999, counts as bad text and not as infinity.
  const Case cases[] = {
      {"0,\n7\n8\n9\n10\n11\n", {0, -1, 7, 8, 9, 10}},  // 0 read, then the comma after it fails once
      {"2e\n7\n8\n9\n10\n11\n", {-1, 7, 8, 9, 10, 11}},
      {"abc 5\n\n   \n1\n2\n3\n4\n5\n", {-1, 1, 2, 3, 4, 5}},  // empty lines are no answer
      {"+\n.\n-\n1\n2\n3\n", {-1, -1, -1, 1, 2, 3}},
      {"1e999\n1\n2\n3\n4\n5\n", {-1, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    headless::Script user;
    user.type(c.typed);
    start_graphics(user);
    // No case types -1, so a -1 after the entry marks a value whose read failed.
    a1 = p1 = f1 = a2 = p2 = f2 = -1;
    new_onda();
    EXPECT_EQ(waves(), c.values) << c.typed;
    // Each case needs a screen with its own script, so the one in use is closed inside the loop.
    closegraph();
  }
}

TEST_F(Entry, BackspaceEditsTheLineAndTheEchoFollows) {
  headless::Script user;
  // The backspace removes the 2, giving 13. The two bytes of the degree sign fail like other bad
  // text and use up the prompt for f1, so 1 goes to a2 and the last 4 stays unread.
  user.type("12\b3").snapshot("edited").type("\n-0\n\xC2\xB0\n1\n2\n3\n4\n");
  start_graphics(user);
  new_onda();
  EXPECT_EQ(a1, 13);
  EXPECT_EQ(p1, 0);
  // Negative zero compares equal to 0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(p1));
  EXPECT_EQ(f1, 0) << "a typed degree sign is no number";
  EXPECT_EQ(a2, 1);
  EXPECT_EQ(text_at(snapshot_named("edited").pixels, 5, 9, 27), "Ampiezza della 1\xF8 onda: 13 ");
}

TEST_F(Entry, EquationShowsNegativePhaseAfterThePlusAndTheNumberFormat) {
  headless::Script user;
  // 16777215 is written in full despite its eight digits, while the larger 20000000 and the tiny
  // 0.000015 take an exponent.
  user.type("2.5 1 -5 20000000 0.000015 16777215\n");
  start_graphics(user);
  new_onda();
  const auto s = current_indices();
  EXPECT_EQ(text_at(s, 25, 4, 26), "Y = 2.5 cos ( 1 T + -5 )  ");
  EXPECT_EQ(text_at(s, 25, 6, 38), "Y = 2e+07 cos ( 1.5e-05 T + 16777215 )");
}

TEST_F(Entry, ChangeShowsEachValueWithArrowKeepsThePreviousAndRaisesTheFlag) {
  headless::Script user;
  // The first line answers new_onda; the six later numbers answer cambia_valori, with snapshots at
  // its first and last prompts.
  user.type("2.5 1 0 20 2 0\n").snapshot("first value").type("3\n4\n5\n6\n7\n").snapshot("last value").type("8\n");
  start_graphics(user);
  new_onda();
  cambia_valori();
  EXPECT_EQ(text_at(snapshot_named("first value").pixels, 61, 6, 8), "2.5 --> ");
  const auto& last = snapshot_named("last value").pixels;
  EXPECT_EQ(text_at(last, 61, 6, 6), "0 --> ");
  EXPECT_EQ(text_at(last, 25, 4, 22), "Y = 3 cos ( 4 T + 5 ) ") << "rewritten after each value";
  // The phase is still the old 0 here, because 8 has not been typed yet.
  EXPECT_EQ(text_at(last, 25, 6, 22), "Y = 6 cos ( 7 T + 0 ) ");
  EXPECT_EQ(previous_waves(), (std::vector<double>{2.5, 1, 0, 20, 2, 0}));
  EXPECT_EQ(waves(), (std::vector<double>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(canc_old, 1);
  EXPECT_EQ(count_colour(current_indices(), 473, 73, 617, 97, 0), 145 * 25) << "value panel left empty";
}

TEST_F(Entry, ChangeWithTheSameValuesStillRaisesTheFlag) {
  headless::Script user;
  user.type("1 2 3 4 5 6\n").type("1 2 3 4 5 6\n");
  start_graphics(user);
  new_onda();
  cambia_valori();
  // The flag records that a change was made, not that any value differs.
  EXPECT_EQ(canc_old, 1);
  EXPECT_EQ(previous_waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Entry, CaretBlinksWhileAReadWaitsAndIsGoneAfter) {
  headless::Script user;
  user.wait(1050).type("7\n");
  start_graphics(user);
  double v = 0;
  gotoxy(10, 3);
  int x = 0, y = 0;
  EXPECT_FALSE(platform::console_caret(x, y));
  console_read_number(v);
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(platform::console_caret(x, y));
  EXPECT_GE(headless::frames_presented(), 4) << "a frame for each change of the caret in the second of waiting";
  const auto& frame = headless::last_frame();
  // Column 10 of row 3 starts at x = 72, y = 32. The echoed 7 fills that cell, so this pixel, at x
  // = 80 and y = 46, lies in the next one, where the caret would stand.
  EXPECT_EQ(frame[(2 * 16 + 14) * 640 + 9 * 8 + 8], 0xFF000000u) << "no caret left after the read";
}

TEST_F(Entry, WithoutAScreenTheInputHasEndedAndAReadKeepsItsValue) {
  start_graphics();
  closegraph();
  double v = 4;
  // The call has to return without waiting for a key, since no input can come any more.
  console_read_number(v);
  EXPECT_EQ(v, 4);
}

TEST_F(Entry, TextPastTheLastColumnGoesOnAtTheNextRow) {
  start_graphics();
  // The 640 pixels hold 80 columns of 8, so A and B fill columns 79 and 80 and C wraps to column
  // 1.
  gotoxy(79, 2);
  console_write("ABC");
  const auto s = current_indices();
  EXPECT_EQ(text_at(s, 79, 2, 2), "AB");
  EXPECT_EQ(text_at(s, 1, 3, 1), "C");
}

}  // namespace
