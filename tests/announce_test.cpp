// SPDX-License-Identifier: MIT
// What the program tells a user who follows it without seeing the screen: prompts,
// answers, errors, the equations after an entry, a change or a nudge, a plot's start
// and end or its stop by Esc, in the interface's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/announce.h"
#include "support/session.h"

namespace {

using platform::Announcement;
using platform::Key;

// Global because the listener is a plain function with no state of its own; each test starts it
// empty.
std::vector<std::pair<Announcement, std::string>> heard;

void hear(Announcement kind, const std::string& text) { heard.emplace_back(kind, text); }

class Announcements : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    platform::listen_to_announcements(hear);
  }
  // Runs even when an ASSERT leaves the test early, so no later test is heard by this listener.
  void TearDown() override { platform::listen_to_announcements(nullptr); }

  // What was said, descriptions marked with "= ".
  static std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const auto& [kind, text] : heard) out.push_back(kind == Announcement::kDescribe ? "= " + text : text);
    return out;
  }
};

TEST_F(Announcements, PromptsAnswersEquationsPlotsNudgesAndChanges) {
  headless::Script user;
  // The x is refused, so the first pulsation stays 0. The last line answers four questions at
  // once, and the three answered ahead of their prompt are announced without one.
  user.wait(100).click(60, 50).wait(50).type("30\n").wait(20).type("x\n").wait(20).type("0 25 3 0\n").wait(50);
  user.click(80, 90).wait(100);
  // Right selects A1 and Up raises it from 30 to 31.
  user.key(Key::kRight).wait(50).key(Key::kUp).wait(100);
  // Starts the change of values. Six numbers on one line mean that only the first question is
  // asked aloud, with the nudged 31 as its present value.
  user.click(530, 50).wait(50).type("1 2 3 4 5 6\n").wait(50);
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  const std::string w1 = "1\xC2\xB0 onda: Y = ", w2 = "; 2\xC2\xB0 onda: Y = ";
  const std::string after_entry = w1 + "30 cos ( 0 T + 0 )" + w2 + "25 cos ( 3 T + 0 )";
  const std::string after_nudge = w1 + "31 cos ( 0 T + 0 )" + w2 + "25 cos ( 3 T + 0 )";
  const std::string after_change = w1 + "1 cos ( 2 T + 3 )" + w2 + "4 cos ( 5 T + 6 )";
  const std::vector<std::string> expected = {
      "Ampiezza della 1\xC2\xB0 onda:",
      "Ampiezza della 1\xC2\xB0 onda: 30",
      "Pulsazione della 1\xC2\xB0 onda:",
      "Pulsazione della 1\xC2\xB0 onda: x, non \xC3\xA8 un numero, il valore resta 0",
      "Fase della 1\xC2\xB0 onda:",
      "Fase della 1\xC2\xB0 onda: 0",
      "Ampiezza della 2\xC2\xB0 onda: 25",
      "Pulsazione della 2\xC2\xB0 onda: 3",
      "Fase della 2\xC2\xB0 onda: 0",
      "= " + after_entry,
      after_entry,
      "Disegno delle onde",
      "Disegno finito",
      "Scelto: A1 = 30",
      "= " + after_nudge,
      after_nudge,
      "Ampiezza della 1\xC2\xB0 onda, ora 31: nuovo valore",
      "Ampiezza della 1\xC2\xB0 onda: 1",
      "Pulsazione della 1\xC2\xB0 onda: 2",
      "Fase della 1\xC2\xB0 onda: 3",
      "Ampiezza della 2\xC2\xB0 onda: 4",
      "Pulsazione della 2\xC2\xB0 onda: 5",
      "Fase della 2\xC2\xB0 onda: 6",
      "= " + after_change,
      after_change,
  };
  // Compares the whole sequence, so a missing, repeated or misplaced announcement fails too.
  EXPECT_EQ(said(), expected);
}

TEST_F(Announcements, HoldingDrawWaveSaysItsPlotOnceUntilSomethingElseIsSaid) {
  headless::Script user;
  user.wait(100).click(60, 50).wait(50).type("30 2 0 25 3 0\n").wait(50);
  // Holds the button on the drawing command for 300 ms, which must not announce the plot again and
  // again.
  user.move(80, 90).press().wait(300).release().wait(50);
  // Selecting a value says something new, after which the same command must announce its plot
  // afresh.
  user.key(Key::kRight).wait(50).click(80, 90).wait(100);
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  const std::vector<std::string> all = said();
  // The last five are the first plot's pair, the selection and the second plot's pair; what the
  // entry of the values said comes before them.
  const std::vector<std::string> end(all.end() - 5, all.end());
  EXPECT_EQ(end, (std::vector<std::string>{"Disegno delle onde", "Disegno finito", "Scelto: A1 = 30",
                                           "Disegno delle onde", "Disegno finito"}));
  // Counted over everything said, so a repeat further back than the last five would show up.
  EXPECT_EQ(std::count(all.begin(), all.end(), "Disegno finito"), 2);
}

TEST_F(Announcements, APlotStoppedByEscAndAnOutOfRangeAnswerInEnglish) {
  headless::Script user;
  // 1e999 is beyond the largest double, about 1.8e308, so the first amplitude stays 0 and the next
  // five numbers answer the other five questions. Pulsations of 1e6 make a plot long enough for
  // Esc to find it running.
  user.wait(100).click(60, 50).wait(50).type("1e999\n").wait(20).type("1e6 0 10 1e6 0\n").wait(50);
  user.click(80, 90).wait(50).type("\x1b").wait(1000);
  click_close_box(user);
  ASSERT_EQ(run_program(user, {"--lang", "en"}), 0);
  const std::vector<std::string> all = said();
  // Guards the indexes below, the first two and the last two.
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all[0], "Amplitude of wave 1:");
  EXPECT_EQ(all[1], "Amplitude of wave 1: 1e999, out of range, the value stays 0");
  // The start is followed directly by the stop, with no message of a finished plot between them.
  EXPECT_EQ(all[all.size() - 2], "Plotting the waves");
  EXPECT_EQ(all.back(), "Plot stopped by Esc");
}

}  // namespace
