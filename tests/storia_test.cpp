// SPDX-License-Identifier: MIT
// The steps a copied link holds: started with them as options, the program shows the
// screen the steps were taken from, pixel for pixel, and the next plot draws there what
// it would have drawn (the same pending comparison), also with a change not plotted yet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/storia.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

using platform::Key;

headless::Script& enter(headless::Script& user, const char* values) {
  return user.click(60, 50).wait(50).type(values).wait(50);
}
headless::Script& plot(headless::Script& user) { return user.click(60, 90).wait(50); }
// One number a line, as the options type them: a whole line typed at the first prompt
// would run on beside the value panel and leave its ink there.
headless::Script& change(headless::Script& user, const char* values) {
  return user.click(530, 50).wait(50).type(values).wait(50);
}
headless::Script& press(headless::Script& user, Key key, bool shift = false) { return user.key(key, shift).wait(50); }

// The shortest text that reads back as `v`, as the page writes numbers.
std::string shortest(double v) {
  char number[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(number, sizeof number, "%.*g", digits, v);
    if (std::strtod(number, nullptr) == v) break;
  }
  return number;
}

std::string list(const double* six) {
  std::string text;
  for (int k = 0; k < 6; ++k) text += (k ? "," : "") + shortest(six[k]);
  return text;
}

// The steps as the page passes them to the program: each address name as its option.
std::vector<std::string> options_of_steps() {
  int kinds[passi_dell_indirizzo];
  double values[passi_dell_indirizzo][6];
  const int n = storia_indirizzo(kinds, values);
  const char* const names[] = {"--values", "--draw", "--then", "--change"};
  std::vector<std::string> options;
  for (int i = 0; i < n; ++i) {
    options.push_back(names[kinds[i]]);
    if (kinds[i] != passo_disegno) options.push_back(list(values[i]));
  }
  return options;
}

struct Flow {
  const char* name;
  void (*steps)(headless::Script&);
  std::vector<std::string> options = {};  // besides the steps, as the link adds them
};

TEST(LinkSteps, ReopenTheSameScreenAndTheSameNextPlot) {
  const Flow flows[] = {
      {"a change not plotted yet",
       [](headless::Script& u) { change(plot(enter(u, "30 2 0 25 3 0\n")), "38\n3\n5\n25\n4\n0\n"); }},
      {"a change before any plot", [](headless::Script& u) { change(enter(u, "30 2 0 25 3 0\n"), "38\n3\n5\n25\n4\n0\n"); }},
      {"a change plotted, then one not plotted",
       [](headless::Script& u) {
         change(plot(change(plot(enter(u, "30 2 0 25 3 0\n")), "38\n3\n5\n25\n4\n0\n")), "10\n1\n0\n40\n2\n0\n");
       }},
      {"two changes in a row, neither plotted",
       [](headless::Script& u) {
         change(change(plot(enter(u, "30 2 0 25 3 0\n")), "38\n3\n5\n25\n4\n0\n"), "10\n1\n0\n40\n2\n0\n");
       }},
      {"a new entry after a change: its plot still dims the values before the change",
       [](headless::Script& u) { enter(change(plot(enter(u, "30 2 0 25 3 0\n")), "38\n3\n5\n25\n4\n0\n"), "5\n6\n0\n5\n7\n0\n"); }},
      {"a nudge, then a change not plotted",
       [](headless::Script& u) {
         change(press(press(plot(enter(u, "30 2 0 25 3 0\n")), Key::kRight), Key::kUp, true), "38\n3\n5\n25\n4\n0\n");
       }},
      {"a change not plotted across a wider time window",
       [](headless::Script& u) { press(change(plot(enter(u, "20 4.4 0 20 4.5 0\n")), "20\n4.4\n0\n30\n4.6\n0\n"), Key::kF9); },
       {"--window", "2"}},
      {"numbers that need all their digits",
       [](headless::Script& u) { change(plot(enter(u, "0.1 -2.5 1e21 20 0 -0\n")), "0.3\n2.1\n1\n-7\n2,2\n0\n"); }},
  };
  for (const Flow& f : flows) {
    SCOPED_TRACE(f.name);
    headless::Script shown;
    shown.wait(100);
    f.steps(shown);
    shown.wait(100).snapshot("shown");
    plot(shown).wait(100).snapshot("plotted");
    // The steps as they stood when the screen was shown: the same user, stopped there.
    headless::Script until_shown;
    until_shown.wait(100);
    f.steps(until_shown);
    click_close_box(until_shown.wait(100));
    ASSERT_EQ(run_program(until_shown), 0);
    const std::vector<double> values = waves(), previous = previous_waves();
    std::vector<std::string> options = options_of_steps();
    options.insert(options.end(), f.options.begin(), f.options.end());

    click_close_box(shown.wait(100));
    ASSERT_EQ(run_program(shown), 0);
    const std::vector<std::uint8_t> expected_shown = snapshot_named("shown").pixels;
    const std::vector<std::uint8_t> expected_plotted = snapshot_named("plotted").pixels;

    headless::Script reopened;
    reopened.wait(100).snapshot("shown");
    plot(reopened).wait(100).snapshot("plotted");
    click_close_box(reopened.wait(100));
    ASSERT_EQ(run_program(reopened, options), 0);
    EXPECT_TRUE(same_screen(expected_shown, snapshot_named("shown").pixels, "link-shown"));
    EXPECT_TRUE(same_screen(expected_plotted, snapshot_named("plotted").pixels, "link-plotted"));
    EXPECT_EQ(waves(), values);
    EXPECT_EQ(previous_waves(), previous);
  }
}

// A link stays short however long the lesson: it keeps the last changes, each with
// its plot, from the values of the oldest one kept.
TEST(LinkSteps, KeepTheLastChangesOnly) {
  const int changes = cambi_tenuti + 5;
  headless::Script user;
  plot(enter(user.wait(100), "1 1 0 1 1 0\n"));
  for (int k = 1; k <= changes; ++k) plot(change(user, (std::to_string(k) + "\n1\n0\n1\n1\n0\n").c_str()));
  click_close_box(user.wait(100));
  ASSERT_EQ(run_program(user), 0);
  int kinds[passi_dell_indirizzo];
  double values[passi_dell_indirizzo][6];
  ASSERT_EQ(storia_indirizzo(kinds, values), cambi_tenuti + 2);
  EXPECT_EQ(kinds[0], passo_valori);
  EXPECT_EQ(values[0][0], changes - cambi_tenuti);
  EXPECT_EQ(kinds[1], passo_disegno);
  for (int i = 2; i < cambi_tenuti + 2; ++i) {
    EXPECT_EQ(kinds[i], passo_poi);
    EXPECT_EQ(values[i][0], changes - cambi_tenuti + i - 1);
  }
}

}  // namespace
