// SPDX-License-Identifier: MIT
// What the keyboard gives the number prompts: symbols, Tab, empty lines, long lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/onde.h"
#include "platform/core/command_keys.h"
#include "platform/core/system.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

class Typing : public ::testing::Test {
 protected:
  void TearDown() override {
    closegraph();
    platform::clear_command_keys();
  }
};

// Runs the new-wave entry with the steps of `user` and then `typed` as the keys, every
// value -1 before.
void enter(const std::string& typed, headless::Script user = headless::Script{}) {
  user.type(typed);
  start_graphics(user);
  a1 = p1 = f1 = a2 = p2 = f2 = -1;
  new_onda();
}

TEST_F(Typing, SymbolsWithoutAPrintablePlaceEndTheNumberAndShowAsASquare) {
  // Each symbol stands on a control byte of the code page (tab, line ends) or has no
  // place in it at all: it is no white space and no line end, and ends the number.
  const char* const symbols[] = {"\xE2\x97\x8B" /* ○ */, "\xE2\x97\x99" /* ◙ */, "\xE2\x99\x82" /* ♂ */,
                                 "\xE2\x99\x80" /* ♀ */, "\xE2\x99\xAA" /* ♪ */, "\xE2\x82\xAC" /* € */,
                                 "\x01",                   "\x7F"};
  for (const char* symbol : symbols) {
    headless::Script user;
    user.type(std::string("3") + symbol + "4").snapshot("echo");
    enter("\n7 8 9 10 11\n", user);
    EXPECT_EQ(waves(), (std::vector<double>{3, -1, 7, 8, 9, 10})) << symbol;
    EXPECT_EQ(text_at(snapshot_named("echo").pixels, 5, 9, 27), "Ampiezza della 1\xF8 onda: 3\xFE" "4") << symbol;
    closegraph();
  }
}

TEST_F(Typing, ACommaBetweenTwoDigitsIsTheDecimalPointAndEchoesAsTyped) {
  struct Case { const char* typed; std::vector<double> values; };
  const Case cases[] = {
      {"20 4,4 0 20 4,5 0\n", {20, 4.4, 0, 20, 4.5, 0}},
      // Anywhere else a comma ends the number; the next read finds no number there,
      // keeps its value and drops the rest of the line.
      {"4,\n7 8 9 10\n", {4, -1, 7, 8, 9, 10}},
      {",4\n7 8 9 10 11\n", {-1, 7, 8, 9, 10, 11}},
      {"4,,4 5\n7 8 9 10\n", {4, -1, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    enter(c.typed);
    EXPECT_EQ(waves(), c.values) << c.typed;
    closegraph();
  }
  headless::Script user;
  user.type("20 4,4 0 20 4,5 0").snapshot("echo").type("\n");
  enter("", user);
  EXPECT_EQ(text_at(snapshot_named("echo").pixels, 5, 9, 41), "Ampiezza della 1\xF8 onda: 20 4,4 0 20 4,5 0");
}

TEST_F(Typing, TextBeforeALineEndSymbolIsDiscardedWithTheWholeLine) {
  enter("x\xE2\x97\x99" "7\n1 2 3 4 5\n");  // x◙7
  EXPECT_EQ(waves(), (std::vector<double>{-1, 1, 2, 3, 4, 5}));
}

TEST_F(Typing, TabSeparatesNumbersAndItsEchoTakesOneCell) {
  headless::Script user;
  user.type("1\t2").snapshot("echo").type("\b3");
  enter("\t4 5\t\t6 7\n", user);
  EXPECT_EQ(waves(), (std::vector<double>{1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(text_at(snapshot_named("echo").pixels, 5, 9, 28), "Ampiezza della 1\xF8 onda: 1 2 ");
}

TEST_F(Typing, TabOutsideAReadStaysACommandKey) {
  headless::Script user;
  user.key(platform::Key::kTab).wait(20).type("5\n").key(platform::Key::kTab, true);
  start_graphics(user);
  platform::service(0);
  platform::Event key;
  ASSERT_TRUE(platform::take_command_key(key));
  EXPECT_EQ(key.key, platform::Key::kTab);
  double v = 0;
  console_read_number(v);
  EXPECT_EQ(v, 5);
  platform::service(100);
  ASSERT_TRUE(platform::take_command_key(key));
  EXPECT_TRUE(key.shift);
  EXPECT_FALSE(platform::take_command_key(key));
}

TEST_F(Typing, AnEmptyEnterKeepsTheReadWaitingRightAfterThePrompt) {
  headless::Script straight;
  straight.type("30").snapshot("answer");
  enter("\n1 2 3 4 5\n", straight);
  const auto expected = snapshot_named("answer").pixels;
  closegraph();
  // Typed before the answer: blank lines, each ended by Enter.
  for (const char* blank : {"\n", "\n\n\n", "  \n", "\t \n\n"}) {
    headless::Script user;
    user.type(blank).type("30").snapshot("answer");
    enter("\n1 2 3 4 5\n", user);
    EXPECT_EQ(waves(), (std::vector<double>{30, 1, 2, 3, 4, 5})) << blank;
    EXPECT_TRUE(same_screen(expected, snapshot_named("answer").pixels, "empty-enter")) << blank;
    closegraph();
  }
}

TEST_F(Typing, AnEmptyEnterWhileChangingAValueKeepsTheEchoInTheValuePanel) {
  headless::Script user;
  user.type("2.5 1 0 20 2 0\n").type("\n").type("30").snapshot("answer").type("\n4 5 6 7 8\n");
  start_graphics(user);
  new_onda();
  cambia_valori();
  EXPECT_EQ(text_at(snapshot_named("answer").pixels, 61, 6, 10), "2.5 --> 30");
  EXPECT_EQ(waves(), (std::vector<double>{30, 4, 5, 6, 7, 8}));
}

TEST_F(Typing, ALineBeyondTheLimitKeepsItsStartAndDropsTheRest) {
  // 1, then far more blanks than a line holds, then 2: the 2 is dropped.
  enter("1" + std::string(200000, ' ') + "2\n3 4 5 6 7\n");
  EXPECT_EQ(waves(), (std::vector<double>{1, 3, 4, 5, 6, 7}));
}

// A line holds 131 072 characters: a 2 that is the last of them is kept, one past them
// dropped, at a waiting read and typed ahead alike.
TEST_F(Typing, TheLineLimitIs131072Characters) {
  for (const std::size_t blanks : {131070u, 131071u}) {  // "1", the blanks and "2": 131 072 characters, or one more
    const bool kept = blanks == 131070;
    const std::string line = "1" + std::string(blanks, ' ') + "2\n";
    enter(line + "3 4 5 6 7\n");
    const std::vector<double> read = kept ? std::vector<double>{1, 2, 3, 4, 5, 6} : std::vector<double>{1, 3, 4, 5, 6, 7};
    EXPECT_EQ(waves(), read)
        << blanks << " at a waiting read";
    closegraph();
    headless::Script user;
    user.gap(0).type("0 0 0\n" + line).gap(10).wait(100).type("3 4 5 6 7\n");
    enter("", user);
    const std::vector<double> ahead = kept ? std::vector<double>{0, 0, 0, 1, 2, 3} : std::vector<double>{0, 0, 0, 1, 3, 4};
    EXPECT_EQ(waves(), ahead)
        << blanks << " typed ahead";
    closegraph();
  }
}

// Lines typed or pasted at once, all before the first read has returned: each line is
// kept for the reads after it (before, everything after the first Enter was lost, and
// the later answers filled the prompts instead).
TEST_F(Typing, LinesTypedAtOnceAnswerThePromptsInTurn) {
  const struct {
    const char* at_once;
    std::vector<double> expected;
  } cases[] = {
      {"1 2 3\n4 5 6\n", {1, 2, 3, 4, 5, 6}},
      {"1\n2\n3\n4\n5\n6\n", {1, 2, 3, 4, 5, 6}},
      {"1 2 3\n\n \t\n4 5 6\n", {1, 2, 3, 4, 5, 6}},  // blank lines are no answer
      {"1 2 3\n4 5 9\b6\n", {1, 2, 3, 4, 5, 6}},        // Backspace in a line typed ahead
      {"1 2 3\n4\t5 6\n", {1, 2, 3, 4, 5, 6}},          // Tab as white space
      {"1 2 3\n4 5", {1, 2, 3, 4, 5, 70}},            // the start of a line, then typed on
  };
  for (const auto& c : cases) {
    headless::Script user;
    user.gap(0).type(c.at_once).gap(10).wait(100).type(" 70 80 90\n");
    enter("", user);
    EXPECT_EQ(waves(), c.expected) << c.at_once;
    closegraph();
  }
}

TEST_F(Typing, LinesTypedAheadAreEchoedAfterTheirPrompts) {
  headless::Script user;
  user.gap(0).type("1 2 3\n4\t5 6").gap(10).wait(100).snapshot("waiting").type("\n");
  enter("", user);
  const auto& shot = snapshot_named("waiting").pixels;
  EXPECT_EQ(text_at(shot, 5, 9, 29), "Ampiezza della 1\xF8 onda: 1 2 3");
  EXPECT_EQ(text_at(shot, 5, 13, 29), "Ampiezza della 2\xF8 onda: 4 5 6");
}

TEST_F(Typing, SixLinesAtOnceChangeEveryValue) {
  headless::Script user;
  user.type("1 2 3 4 5 6\n").wait(100).gap(0).type("7\n8\n9\n10\n11\n12\n").gap(10).wait(100);
  user.type("70 80 90 100 110 120\n");
  start_graphics(user);
  new_onda();
  cambia_valori();
  EXPECT_EQ(waves(), (std::vector<double>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(previous_waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// What is typed ahead is kept up to the line limit: a line beyond it loses its end,
// and the Enter still ends it.
TEST_F(Typing, TypingAheadBeyondTheLimitKeepsItsStart) {
  headless::Script user;
  user.gap(0).type("1 2 3\n4" + std::string(200000, ' ') + "9\n").gap(10).wait(100).type("5 6\n");
  enter("", user);
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// Random answers typed in random bursts: lines split anywhere into pieces that come at
// once or after a pause, numbers on one line or on several, blank lines, Tabs, a digit
// corrected with Backspace. The six values are the six numbers, in order.
TEST_F(Typing, RandomBurstsAcrossEnterFillEveryPrompt) {
  std::mt19937 random(6);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 300; ++round) {
    std::vector<double> numbers;
    std::string typed;
    for (int i = 0; i < 6; ++i) {
      const double v = pick(-5000, 5000) / 8.0;
      numbers.push_back(v);
      char text[32];
      std::snprintf(text, sizeof text, "%g", v);
      if (pick(0, 4) == 0) typed += std::string(text) + "7\b";  // a last digit typed and taken back
      else typed += text;
      const int separator = pick(0, 5);
      typed += separator == 0 ? "\n" : separator == 1 ? "\n\n \t\n" : separator == 2 ? "\t" : " ";
    }
    if (typed.back() != '\n') typed += "\n";
    headless::Script user;
    for (std::size_t at = 0; at < typed.size();) {
      const std::size_t length = static_cast<std::size_t>(pick(1, 12));
      user.gap(pick(0, 1) ? 0 : 10).type(typed.substr(at, length));
      if (pick(0, 2) == 0) user.wait(pick(1, 150));
      at += length;
    }
    user.gap(10).wait(100).type("99 99 99 99 99 99\n");
    enter("", user);
    EXPECT_EQ(waves(), numbers) << typed;
    closegraph();
  }
}

}  // namespace
