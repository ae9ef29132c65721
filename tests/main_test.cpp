// SPDX-License-Identifier: MIT
// The whole program through its real entry point, driven by a scripted user.
#include <gtest/gtest.h>

#include "app/onde.h"
#include "graphics/elementi.h"
#include "graphics/grafica.h"
#include "platform/core/system.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// The main screen as the toolkit draws it.
std::vector<std::uint8_t> expected_main_screen() {
  // An empty script gives no input, and the drawing calls are made directly, so the picture holds
  // just the opening screen, with no curve and no action's output.
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  finestra(0, 0, 639, 479, 200, "VERTAMO");
  stemma(639, 0);
  init_gra();
  // The pixels are copied before closegraph, while the screen still exists.
  auto pixels = current_indices();
  closegraph();
  return pixels;
}

TEST(Program, DrawsTheMainScreenShowsTheCursorAndEndsWithStatus0AtTheCloseBox) {
  const auto expected = expected_main_screen();
  headless::Script user;
  user.wait(100).snapshot("main");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  const auto& main = snapshot_named("main");
  EXPECT_TRUE(same_screen(expected, main.pixels, "main-screen"));
  EXPECT_TRUE(main.cursor_visible);
  // The int conversion makes a failed check print a colour number, not a character. Pixels are
  // stored row by row, 640 to a row, so (21, 41) is element 41 * 640 + 21.
  EXPECT_FALSE(headless::is_open()) << "graphics closed";
  // Spot checks of the layout.
  auto at = [&](int x, int y) { return int{main.pixels[y * 640 + x]}; };
  EXPECT_EQ(at(4, 4), 3);
  EXPECT_EQ(at(21, 41), 3);     // NUOVA ONDA bevel
  EXPECT_EQ(at(140, 100), 0);   // DISEGNA ONDA border corner
  EXPECT_EQ(at(595, 60), 0);    // CAMBIA VALORI border corner
  EXPECT_EQ(at(596, 50), 1);    // beside it, the background
  EXPECT_EQ(at(183, 43), 0);    // equation panel interior
  EXPECT_EQ(at(470, 70), 2);    // value panel outline
  EXPECT_EQ(at(634, 17), 8);    // emblem
}

// The first frame goes out at the first look at the input, before a display refresh
// (8 ms at the headless 125 Hz) has passed; later ones wait for the refresh.
TEST(Program, TheFirstFrameShowsAtOnceAndTheNextAfterARefresh) {
  headless::start(headless::Script{});
  grafica();
  finestra(0, 0, 639, 479, 200, "VERTAMO");
  // Frames are counted from here, so any presented while the screen was being set up don't matter.
  const int before = headless::frames_presented();
  platform::service(0);
  EXPECT_EQ(headless::frames_presented(), before + 1) << "at " << headless::now_ms() << " ms";
  // Something new is drawn, so that there is a change to present, but the first refresh has not
  // passed yet and the count must stay.
  bar(10, 10, 20, 20);
  platform::service(0);
  EXPECT_EQ(headless::frames_presented(), before + 1) << "at " << headless::now_ms() << " ms";
  // Nothing else here waits, so the clock has to reach the refresh through these looks alone.
  // Eight of them give one more frame, not one each.
  for (int look = 0; look < 8; ++look) platform::service(0);
  EXPECT_EQ(headless::frames_presented(), before + 2) << "at " << headless::now_ms() << " ms";
  closegraph();
}

TEST(Program, CloseBoxAreaIncludesTheFrameNextToIt) {
  // The four corners of the area and its middle. The scripts contain no other way to end, so
  // returning with status 0 is itself the proof that the click was taken.
  for (const auto& [x, y] : {std::pair{0, 0}, {20, 20}, {0, 20}, {20, 0}, {11, 11}}) {
    headless::Script user;
    user.wait(50).click(x, y);
    EXPECT_EQ(run_program(user), 0) << x << "," << y;
  }
}

TEST(Program, HitAreaEdgesStartTheirActionsAndOnePixelBeyondDoesNothing) {
  // `entry` and `change` tell which action the click must start. The area of CAMBIA VALORI reaches
  // past its drawn edge: x = 598 still counts, though the border corner is at 595.
  struct Case { int x, y; bool entry, change; };
  for (const Case c : {Case{120, 60, true, false}, Case{121, 60, false, false}, Case{598, 50, false, true},
                       Case{601, 50, false, false}, Case{20, 40, true, false}, Case{470, 40, false, true}}) {
    headless::Script user;
    // The pointer leaves the button at once, because one resting on a button when an action ends
    // can start another action.
    user.wait(50).click(c.x, c.y).move(300, 300);
    if (c.entry || c.change) user.type("1 2 3 4 5 6\n");
    user.wait(50).snapshot("after");
    click_close_box(user);
    EXPECT_EQ(run_program(user), 0);
    // The first and last of the six typed values stand for all of them. A case that expects no
    // action comes after one that stored 1 and 6, so each run has to begin with other values in
    // these globals.
    EXPECT_EQ(a1 == 1 && f2 == 6, c.entry || c.change) << c.x << "," << c.y;
    EXPECT_EQ(canc_old, c.change ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST(Program, ClicksOutsideTheHitAreasAndOtherButtonsDoNothing) {
  const auto expected = expected_main_screen();
  headless::Script user;
  user.wait(50);
  for (const auto& [x, y] : {std::pair{100, 10}, {400, 10}, {300, 70}, {545, 85}, {622, 17}, {300, 300}, {150, 70}})
    user.click(x, y).wait(30);
  user.move(60, 50).press(1).wait(30).release(1).wait(30);               // right button on NUOVA ONDA
  // The left button goes down while the right one is held, so this must not count as a left click
  // on DISEGNA ONDA.
  user.move(60, 90).press(1).press(0).wait(30).release(0).release(1);    // both buttons on DISEGNA ONDA
  // A right click on the close box must not end the program, or the snapshot that follows would
  // never be taken.
  user.move(10, 10).press(1).wait(30).release(1).wait(30).snapshot("after");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_TRUE(same_screen(expected, snapshot_named("after").pixels, "clicks-outside"));
}

TEST(Program, HoldingTheButtonOnDisegnaOndaPlotsAgainAndAgain) {
  headless::Script user;
  // All six values fit on one line, since a prompt takes values that are still left from the line
  // before.
  user.wait(50).click(60, 50).type("20 1 0 20 1 0\n").wait(50);
  user.move(60, 90).press(0).wait(20).snapshot("holding").wait(200).snapshot("held").release(0);
  user.wait(50).snapshot("released").wait(200).snapshot("later");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  const std::uint64_t one_plot = 3 * 120;  // the three points of 120 steps, at most
  // Both snapshots are taken with the button down, so the difference leaves out the drawing done
  // before. More than 4 * 360 = 1440 points in 200 ms can't come from a single plot.
  EXPECT_GT(snapshot_named("held").drawing_count - snapshot_named("holding").drawing_count, 4 * one_plot);
  EXPECT_EQ(snapshot_named("later").drawing_count, snapshot_named("released").drawing_count);
  // The curve is still on the screen after the release, so letting go stops the repetition without
  // wiping the last plot.
  EXPECT_GT(count_colour(snapshot_named("later").pixels, 23, 118, 617, 202, 6), 100);
}

TEST(Program, AClickMadeEntirelyDuringAnActionIsIgnored) {
  headless::Script user;
  // Three values leave the entry waiting for the fourth, so the click below falls inside it.
  // Remembered for later, it would open a second entry, whose prompts show as colour 15 in the
  // panel.
  user.wait(50).click(60, 50).type("1 2 3\n");
  user.click(60, 50).move(300, 300);  // during the entry, on NUOVA ONDA, then away
  user.type("4 5 6\n").wait(100).snapshot("after");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_EQ(f2, 6);
  EXPECT_EQ(count_colour(snapshot_named("after").pixels, 23, 123, 297, 247, 15), 0) << "no second input panel";
}

TEST(Program, CursorIsHiddenWhileAnActionRuns) {
  headless::Script user;
  user.wait(50).click(60, 50).wait(20).snapshot("entry").type("1 2 3 4 5 6\n").move(300, 300).wait(50).snapshot("menu");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_FALSE(snapshot_named("entry").cursor_visible);
  EXPECT_TRUE(snapshot_named("menu").cursor_visible);
}

TEST(Program, PointerLeftOnALaterButtonStartsItInTheSamePass) {
  headless::Script user;
  // The button is already up when the pointer moves to DISEGNA ONDA. The plot starts because the
  // pointer is there when the entry returns, without another press.
  user.wait(50).click(60, 50).move(60, 90).type("20 1 0 20 1 0\n").wait(5).snapshot("plotted");
  user.move(300, 300).wait(50);
  // The entry takes 1 to 6 and the change of values, started in the same pass, takes 7 to 12.
  // Afterwards ka1 and ka2 hold the replaced amplitudes 1 and 4, while a1 and f2 hold the new 7
  // and 12.
  user.click(60, 50).move(530, 50).type("1 2 3 4 5 6\n").type("7 8 9 10 11 12\n").move(300, 300).wait(50);
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_GT(count_colour(snapshot_named("plotted").pixels, 23, 118, 617, 202, 6), 100) << "plot followed the entry";
  EXPECT_EQ(canc_old, 1) << "change of values followed the second entry";
  EXPECT_EQ((std::vector<double>{ka1, ka2, a1, f2}), (std::vector<double>{1, 4, 7, 12}));
}

TEST(Program, ActionsOfOnePassNeverRunInReverseOrder) {
  // After the change of values the pointer rests on NUOVA ONDA with the button up: the
  // pass is over, and no entry follows.
  headless::Script user;
  // The click starts the change of values, which comes later in a pass than the entry, and the
  // pointer moves to NUOVA ONDA while the values are awaited.
  user.wait(50).click(530, 50).move(60, 50).type("1 2 3 4 5 6\n").wait(50).snapshot("after").move(300, 300);
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  EXPECT_EQ(canc_old, 1);
  EXPECT_EQ(count_colour(snapshot_named("after").pixels, 23, 123, 297, 247, 15), 0);
}

TEST(Program, ClosingTheWindowEndsWithStatus0WhateverIsRunning) {
  headless::Script at_menu;
  at_menu.wait(50).close_window();
  // Closing the window ends the process itself instead of returning from run_program, so each case
  // runs in a child process through EXPECT_EXIT.
  EXPECT_EXIT(run_program(at_menu), ::testing::ExitedWithCode(0), "");
  headless::Script in_entry;
  in_entry.wait(50).click(60, 50).type("1 2").wait(50).close_window();
  EXPECT_EXIT(run_program(in_entry), ::testing::ExitedWithCode(0), "");
  headless::Script in_long_plot;
  // With a pulsation of 1e7 the plot is still being drawn 100 ms after the click, when the window
  // closes.
  in_long_plot.wait(50).click(60, 50).type("10 1e7 0 10 1e7 0\n").click(60, 90).wait(100).close_window();
  EXPECT_EXIT(run_program(in_long_plot), ::testing::ExitedWithCode(0), "");
}

TEST(Program, EscStopsALongPlotAndTheProgramGoesOn) {
  headless::Script user;
  user.wait(50).click(60, 50).type("10 1e7 0 10 1e7 0\n").click(60, 90).wait(100).type("\x1b").move(300, 300);
  user.wait(50).snapshot("stopped");
  click_close_box(user);
  EXPECT_EQ(run_program(user), 0);
  // Some of the curve was drawn and none of it reached column 300, so Esc really cut the plot
  // short. The click on the close box then shows that the menu works again.
  EXPECT_GT(count_colour(snapshot_named("stopped").pixels, 23, 118, 617, 202, 6), 0);
  EXPECT_EQ(count_colour(snapshot_named("stopped").pixels, 300, 118, 617, 202, 6), 0);
}

}  // namespace
