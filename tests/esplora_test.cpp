// SPDX-License-Identifier: MIT
// Exploring by keys at the menu: choosing a value, nudging it, the redraw, the end of
// the mode, and the sound keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/finestra.h"
#include "app/suono.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

using platform::Key;

// A new entry of a1 = 10, p1 = 1, f1 = 0, a2 = 20, p2 = 1.5, f2 = 0.
headless::Script& enter(headless::Script& user, const char* values = "10 1 0 20 1.5 0\n") {
  return user.wait(50).click(60, 50).wait(50).type(values).wait(50);
}

headless::Script& plot(headless::Script& user) { return user.click(60, 90).wait(50); }

headless::Script& keys(headless::Script& user, Key key, int times, bool shift = false) {
  for (int i = 0; i < times; ++i) user.key(key, shift);
  return user.wait(50);
}

// The screen with the value panel blanked, for comparing what lies outside it.
std::vector<std::uint8_t> without_value_panel(std::vector<std::uint8_t> pixels) {
  for (int y = 70; y <= 100; ++y)
    for (int x = 470; x <= 620; ++x) pixels[y * 640 + x] = 0;
  return pixels;
}

// The same with the rest of its rows too, where long prompts of a change of values run on.
std::vector<std::uint8_t> without_value_row(std::vector<std::uint8_t> pixels) {
  for (int y = 70; y <= 100; ++y)
    for (int x = 470; x < 640; ++x) pixels[y * 640 + x] = 0;
  return pixels;
}

bool value_panel_empty(const std::vector<std::uint8_t>& pixels) {
  return count_colour(pixels, 473, 73, 617, 97, 0) == 145 * 25;
}

TEST(Explore, ChoosingAndStepsOfTheSixValues) {
  struct Case {
    int rights, lefts;
    Key change;
    bool shift;
    std::string shown;
    std::vector<double> waves;
  };
  const Case cases[] = {
      {1, 0, Key::kUp, false, "A1 = 11", {11, 1, 0, 20, 1.5, 0}},
      {2, 0, Key::kUp, false, "P1 = 1.1", {10, 1.1, 0, 20, 1.5, 0}},
      {3, 0, Key::kUp, true, "F1 = 10", {10, 1, 10, 20, 1.5, 0}},
      {4, 0, Key::kDown, false, "A2 = 19", {10, 1, 0, 19, 1.5, 0}},
      {5, 0, Key::kDown, true, "P2 = 0.5", {10, 1, 0, 20, 0.5, 0}},
      {6, 0, Key::kDown, false, "F2 = -1", {10, 1, 0, 20, 1.5, -1}},
      {7, 0, Key::kUp, false, "A1 = 11", {11, 1, 0, 20, 1.5, 0}},     // past F2 back to A1
      {0, 2, Key::kUp, true, "F2 = 10", {10, 1, 0, 20, 1.5, 10}},     // Left from A1 to F2
      {0, 0, Key::kDown, true, "A1 = 0", {0, 1, 0, 20, 1.5, 0}},      // Down alone: A1
  };
  for (const Case& c : cases) {
    headless::Script user;
    enter(user);
    keys(user, Key::kRight, c.rights);
    keys(user, Key::kLeft, c.lefts);
    keys(user, c.change, 1, c.shift).snapshot("changed");
    click_close_box(user);
    ASSERT_EQ(run_program(user), 0);
    EXPECT_EQ(waves(), c.waves) << c.shown;
    EXPECT_EQ(text_at(snapshot_named("changed").pixels, 61, 6, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
  }
}

TEST(Explore, BeforeAnyEntryTheArrowsDoNothing) {
  headless::Script user;
  user.wait(50).snapshot("main");
  keys(user, Key::kRight, 2);
  keys(user, Key::kUp, 3).snapshot("after");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_TRUE(same_screen(snapshot_named("main").pixels, snapshot_named("after").pixels, "arrows-before-entry"));
  EXPECT_EQ(waves(), std::vector<double>(6, 0));
}

TEST(Explore, OneNudgeRedrawsAsAChangeOfValuesThenAPlotOnClearedBands) {
  headless::Script nudging;
  plot(enter(nudging));  // curves of the old values that the nudge must clear
  keys(nudging, Key::kRight, 2);
  keys(nudging, Key::kUp, 1).snapshot("nudged");
  click_close_box(nudging);
  ASSERT_EQ(run_program(nudging), 0);
  const auto nudged_waves = waves(), nudged_previous = previous_waves();
  const auto nudged = snapshot_named("nudged").pixels;

  headless::Script changing;
  enter(changing).click(530, 50).wait(50).type("10\n1.1\n0\n20\n1.5\n0\n").wait(50);
  plot(changing).snapshot("changed");
  click_close_box(changing);
  ASSERT_EQ(run_program(changing), 0);

  EXPECT_EQ(nudged_waves, waves());
  EXPECT_EQ(nudged_previous, previous_waves());
  EXPECT_TRUE(same_screen(without_value_panel(snapshot_named("changed").pixels), without_value_panel(nudged),
                          "nudge-vs-change-and-plot"));
  EXPECT_EQ(text_at(nudged, 61, 6, 9), "P1 = 1.1 ");
}

// The nudge takes away only the previous curves' points while they are few, and clears
// the bands otherwise; whatever the bands held, the screen is the one a change of
// values and a plot on cleared bands give, and every frame shown is the screen.
TEST(Explore, ANudgeRedrawsTheSameWhateverTheBandsHeld) {
  struct Case {
    const char* what;
    const char* entered;
    void (*before)(headless::Script&);
    int ups;                // of the first pulsation, by 0.1 each
    const char* reference;  // the entry, then the values of the change
  };
  const Case cases[] = {
      {"curves of the entry", "10 1 0 20 1.5 0\n", [](headless::Script& u) { plot(u); }, 1,
       "10 1 0 20 1.5 0\n|10\n1.1\n0\n20\n1.5\n0\n"},
      {"nothing but the cleared bands", "10 1 0 20 1.5 0\n", [](headless::Script&) {}, 1,
       "10 1 0 20 1.5 0\n|10\n1.1\n0\n20\n1.5\n0\n"},
      {"a plot drawn three times", "10 1 0 20 1.5 0\n",
       [](headless::Script& u) { plot(plot(plot(u))); }, 1, "10 1 0 20 1.5 0\n|10\n1.1\n0\n20\n1.5\n0\n"},
      {"earlier nudges, through shorter texts", "10 0.8 0 20 1.5 0\n", [](headless::Script& u) { plot(u); }, 4,
       "10 1.1 0 20 1.5 0\n|10\n1.2\n0\n20\n1.5\n0\n"},
      {"curves on the frames and axes", "60 3 0 70 2 5\n", [](headless::Script& u) { plot(u); }, 1,
       "60 3 0 70 2 5\n|60\n3.1\n0\n70\n2\n5\n"},
      {"too many points to take away", "30 150 0 20 150 0\n", [](headless::Script& u) { plot(u); }, 2,
       "30 150.1 0 20 150 0\n|30\n150.2\n0\n20\n150\n0\n"},
      {"columns drawn whole", "30 30000 0 20 30000 0\n", [](headless::Script& u) { plot(u); }, 2,
       "30 30000.1 0 20 30000 0\n|30\n30000.2\n0\n20\n30000\n0\n"},
  };
  for (const Case& c : cases) {
    headless::check_every_frame(true);
    const int mismatches_before = headless::frame_mismatches();
    headless::Script nudging;
    enter(nudging, c.entered);
    c.before(nudging);
    keys(nudging.wait(3000), Key::kRight, 2);  // long plots end first
    for (int i = 0; i < c.ups; ++i) keys(nudging, Key::kUp, 1).wait(3000);
    nudging.snapshot("nudged");
    click_close_box(nudging);
    ASSERT_EQ(run_program(nudging), 0) << c.what;
    headless::check_every_frame(false);
    EXPECT_EQ(headless::frame_mismatches(), mismatches_before) << c.what;
    const auto nudged = snapshot_named("nudged").pixels;

    const std::string reference = c.reference;
    const std::size_t bar = reference.find('|');
    headless::Script changing;
    enter(changing, reference.substr(0, bar).c_str()).click(530, 50).wait(50).type(reference.substr(bar + 1)).wait(50);
    plot(changing).wait(3000).snapshot("changed");
    click_close_box(changing);
    ASSERT_EQ(run_program(changing), 0) << c.what;
    EXPECT_TRUE(same_screen(without_value_row(snapshot_named("changed").pixels), without_value_row(nudged),
                            "nudge-whatever-the-bands-held"))
        << c.what;
  }
}

// Random sequences of choices, nudges, changes of values, plots and time windows, on
// values from small pulsations to ones whose curves have too many points to take away
// and ones plotted column by column, of either sign: after the last nudge the screen is the one
// that a change from the values before it to the values after it, plotted on cleared
// bands at the same window, gives.
TEST(Explore, RandomSequencesEndAsAChangeOfValuesPlottedOnClearedBands) {
  std::mt19937_64 random(20);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const double pulsations[] = {0.5, 2, 9, 60, 140, 300, 4000};
  auto values = [&] {
    std::string text;
    for (int i = 0; i < 6; ++i) {
      const double v = i % 3 == 0 ? pick(-60, 60) : i % 3 == 1 ? pulsations[pick(0, 6)] * (pick(0, 5) ? 1 : -1) : pick(-40, 40);
      char number[16];
      std::snprintf(number, sizeof number, "%g", v);  // short, so that its echo stays in the value row
      text += (i ? "," : "") + std::string(number);
    }
    return text;
  };
  auto typed = [](std::string list) {
    for (char& c : list)
      if (c == ',') c = '\n';
    return list + "\n";
  };
  const int windows[] = {1, 2, 5, 10, 20, 50, 100};
  auto exact = [](const std::vector<double>& v) {
    std::string text;
    for (std::size_t i = 0; i < v.size(); ++i) {
      char number[40];  // the shortest that reads back, so that its echo stays in the value row
      for (int digits = 15; digits <= 17; ++digits)
        if (std::snprintf(number, sizeof number, "%.*g", digits, v[i]) > 0 && std::strtod(number, nullptr) == v[i]) break;
      text += (i ? "," : "") + std::string(number);
    }
    return text;
  };
  for (int round = 0; round < 60; ++round) {
    const std::string first = values(), window = std::to_string(windows[pick(0, 3)]);
    std::vector<std::string> options = {"--values", first, "--window", window};
    if (pick(0, 1)) options.push_back("--draw");
    std::string steps;
    headless::Script nudging;
    nudging.wait(100);
    for (int action = pick(2, 7); action > 0; --action) {
      switch (pick(0, 5)) {
        case 0:
          keys(nudging, pick(0, 1) ? Key::kRight : Key::kLeft, pick(1, 3));
          steps += " choose";
          break;
        case 1:
        case 2:
          keys(nudging, pick(0, 1) ? Key::kUp : Key::kDown, 1, pick(0, 3) == 0).wait(2000);
          steps += " nudge";
          break;
        case 3: {
          const std::string changed = values();
          nudging.click(530, 50).wait(50).type(typed(changed)).wait(100);
          steps += " change to " + changed;
          if (pick(0, 1)) plot(nudging).wait(2000), steps += " and plot";
          break;
        }
        case 4:
          keys(nudging, Key::kF9, 1, pick(0, 1)).wait(2000);
          steps += " window";
          break;
        default:
          plot(nudging).wait(2000);
          steps += " plot";
      }
    }
    keys(nudging, Key::kRight, 1);
    keys(nudging, Key::kUp, 1).wait(2000).snapshot("nudged");
    click_close_box(nudging);
    SCOPED_TRACE(first + " at x" + window + ":" + steps);
    ASSERT_EQ(run_program(nudging, options), 0);
    const std::string before = exact(previous_waves()), after = exact(waves());
    const std::string shown_window = std::to_string(allargamento);
    const auto nudged = snapshot_named("nudged").pixels;

    headless::Script reference;
    click_close_box(reference.wait(2000).snapshot("changed"));
    ASSERT_EQ(run_program(reference, {"--values", before, "--then", after, "--window", shown_window}), 0);
    EXPECT_TRUE(same_screen(without_value_row(snapshot_named("changed").pixels), without_value_row(nudged),
                            "nudge-random-" + std::to_string(round)))
        << before << " to " << after << " at x" << shown_window;
  }
}

// Every pixel that holds one of the bright colours.
std::vector<int> bright_pixels(const std::vector<std::uint8_t>& pixels) {
  std::vector<int> found;
  for (int i = 0; i < 640 * 480; ++i)
    if (pixels[i] == 6 || pixels[i] == 8 || pixels[i] == 10) found.push_back(i);
  return found;
}

TEST(Explore, ABurstOfUpPressesEndsOnTheLastValueWithAFewPlots) {
  // Pulsations this high make a redraw long enough that presses arrive during it.
  const char* values = "10 2000 0 20 2000 0\n";
  headless::Script user;
  enter(user, values);
  keys(user, Key::kRight, 2).snapshot("one-before");
  keys(user, Key::kUp, 1).snapshot("one-after");
  user.gap(2);  // a fast key repeat: several presses come during each redraw
  for (int i = 0; i < 50; ++i) user.key(Key::kUp);
  user.gap(10).wait(500).snapshot("burst");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_DOUBLE_EQ(waves()[1], 2005.1);
  const auto plot_ops = snapshot_named("one-after").drawing_count - snapshot_named("one-before").drawing_count;
  const auto burst_ops = snapshot_named("burst").drawing_count - snapshot_named("one-after").drawing_count;
  const double plots = static_cast<double>(burst_ops) / static_cast<double>(plot_ops);
  EXPECT_GE(plots, 1.0);
  EXPECT_LE(plots, 10.0) << "50 presses should share their redraws";
  const auto burst = bright_pixels(snapshot_named("burst").pixels);

  headless::Script reference;
  plot(enter(reference, "10 2005.1 0 20 2000 0\n")).snapshot("last");
  click_close_box(reference);
  ASSERT_EQ(run_program(reference), 0);
  EXPECT_EQ(burst, bright_pixels(snapshot_named("last").pixels));
}

TEST(Explore, ArrowKeysDuringAReadGoNowhere) {
  headless::Script plain;
  enter(plain).snapshot("entered");
  click_close_box(plain);
  ASSERT_EQ(run_program(plain), 0);
  const auto expected = snapshot_named("entered").pixels;

  headless::Script user;
  user.wait(50).click(60, 50).wait(50).type("1").key(Key::kUp).key(Key::kRight).type("0\n");
  user.key(Key::kLeft).key(Key::kDown, true).type("1 0 20 1.5 0\n").wait(50);
  user.wait(100).snapshot("entered");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_EQ(waves(), (std::vector<double>{10, 1, 0, 20, 1.5, 0}));
  EXPECT_TRUE(same_screen(expected, snapshot_named("entered").pixels, "arrows-during-read"));
}

TEST(Explore, EscOrAClickEndsTheModeAndLeavesThePanelsAsBefore) {
  struct Case {
    const char* how;
    void (*end)(headless::Script&);
  };
  const Case cases[] = {
      {"Esc", [](headless::Script& u) { u.type("\x1b"); }},
      {"left click on the background", [](headless::Script& u) { u.click(300, 20); }},
      {"right click on a band", [](headless::Script& u) { u.click(300, 160, 1); }},
  };
  for (const Case& c : cases) {
    headless::Script user;
    plot(enter(user)).snapshot("before");
    keys(user, Key::kRight, 2).snapshot("shown");
    c.end(user);
    user.wait(50).snapshot("after");
    click_close_box(user);
    ASSERT_EQ(run_program(user), 0);
    EXPECT_FALSE(value_panel_empty(snapshot_named("shown").pixels)) << c.how;
    EXPECT_TRUE(same_screen(snapshot_named("before").pixels, snapshot_named("after").pixels, "mode-ended")) << c.how;
  }
}

TEST(Explore, AChosenValueLongerThanThePanelLeavesNoInkBesideIt) {
  // A1 = -1.677722e+07 takes 18 cells, three columns past the panel's right edge; a
  // shorter choice after it and the end of the mode each leave the screen as before.
  headless::Script user;
  plot(enter(user, "-16777220 1 0 20 1.5 0\n")).snapshot("before");
  keys(user, Key::kRight, 1).snapshot("long");
  keys(user, Key::kRight, 1).snapshot("short");
  user.type("\x1b").wait(50).snapshot("after");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_EQ(text_at(snapshot_named("long").pixels, 61, 6, 18), "A1 = -1.677722e+07");
  EXPECT_TRUE(same_screen(without_value_panel(snapshot_named("before").pixels),
                          without_value_panel(snapshot_named("short").pixels), "long-choice-then-short"));
  EXPECT_TRUE(same_screen(snapshot_named("before").pixels, snapshot_named("after").pixels, "long-choice-ended"));
}

TEST(Explore, AnEscPressedBeforeTheModeDoesNotEndIt) {
  headless::Script user;
  enter(user).type("\x1b").wait(50);
  keys(user, Key::kRight, 1).wait(100).snapshot("shown");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_EQ(text_at(snapshot_named("shown").pixels, 61, 6, 8), "A1 = 10 ");
}

TEST(Explore, AClickOnAButtonEndsTheModeAndStartsTheButtonsAction) {
  headless::Script user;
  enter(user);
  keys(user, Key::kRight, 2);
  user.click(530, 50).wait(50).snapshot("changing");
  user.type("10\n1\n0\n20\n1.5\n0\n").wait(50);
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_EQ(text_at(snapshot_named("changing").pixels, 61, 6, 7), "10 --> ");
}

TEST(Explore, FunctionKeysPlayTheWavesAndASecondPressStops) {
  struct Case {
    std::vector<Key> presses;
    int wait_ms;  // between the presses
    int sound;    // what plays at the end, 0 for nothing
  };
  const Case cases[] = {
      {{Key::kF5}, 0, suono_onda1},
      {{Key::kF6}, 0, suono_onda2},
      {{Key::kF7}, 0, suono_somma},
      {{Key::kF7, Key::kF7}, 500, 0},
      {{Key::kF5, Key::kF6}, 500, suono_onda2},
      {{Key::kF5, Key::kF5}, 2500, suono_onda1},  // the first has ended: this plays anew
  };
  for (const Case& c : cases) {
    headless::Script user;
    enter(user);
    for (const Key key : c.presses) user.key(key).wait(c.wait_ms);
    click_close_box(user);
    ASSERT_EQ(run_program(user), 0);
    std::vector<short> expected;
    if (c.sound != 0)
      genera_suono(c.sound, 10, 1, 0, 20, 1.5, 0, campioni_al_secondo, secondi_di_suono, expected);
    const auto& played = headless::sound();
    ASSERT_EQ(played.size(), expected.size()) << c.sound;
    for (std::size_t i = 0; i < played.size(); ++i) {
      if (played[i] == expected[i] / 32768.0f) continue;
      ADD_FAILURE() << "sample " << i << " of sound " << c.sound;
      break;
    }
    if (c.sound != 0) {
      EXPECT_EQ(headless::sound_rate(), campioni_al_secondo);
    }
  }
}

}  // namespace
