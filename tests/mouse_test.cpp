// SPDX-License-Identifier: MIT
// The mouse driver and the mouse toolkit, fed by a scripted pointer.
#include <gtest/gtest.h>

#include "mouse/mouse.h"
#include "platform/pc/dos.h"
#include "platform/pc/graphics.h"
#include "support/session.h"

namespace {

// Drives the mouse calls with a headless script of timed moves, presses and releases. A test
// builds the script, calls begin() to open graphics and reset the driver, polls up to a moment on
// the virtual clock, and compares what the queries answer. The driver keeps button counts, pointer
// range and cursor state between calls, and some queries clear what they report, so the order of
// the checks is part of each test.
class Mouse : public ::testing::Test {
 protected:
  void TearDown() override { closegraph(); }
  void begin(const headless::Script& user) {
    start_graphics(user);
    mousereset();
  }
  // Polls the pointer, as a program does, until the virtual clock reaches `ms`.
  static void poll_until(std::uint64_t ms) {
    // The coordinates are thrown away; the calls matter because the loop ends only when querying
    // the pointer moves the virtual clock on.
    int x, y;
    while (headless::now_ms() < ms) coordmouse(x, y);
  }
};

TEST_F(Mouse, StatusWordsForEachCombinationOfButtons) {
  headless::Script user;
  user.at(100).press(0).at(300).release(0).press(1).at(500).press(0).at(700).release(0).release(1).at(1000).move(1, 1);
  begin(user);
  // Queries that find nothing new wait a little, so the checks keep well clear of the
  // scripted changes.
  struct Step { std::uint64_t at; int status; int left_alone, right_alone; };
  // The status word holds the left button as 1 and the right as 2, so both down give 3, and then
  // neither "alone" query answers 1.
  for (const Step s : {Step{5, 0, 0, 0}, Step{150, 1, 1, 0}, Step{350, 2, 0, 1}, Step{550, 3, 0, 0}, Step{750, 0, 0, 0}}) {
    poll_until(s.at);
    // Starting from -1 shows up a query that leaves the status unwritten, since no step expects
    // that value.
    int stato = -1, conteggio = -1;
    mouseottinfoppremuto(stato, conteggio, 0);
    EXPECT_EQ(stato, s.status) << "at " << s.at;
    EXPECT_EQ(mousespremuto(), s.left_alone) << "at " << s.at;
    EXPECT_EQ(mousedpremuto(), s.right_alone) << "at " << s.at;
    EXPECT_EQ(mousepremuto(), 0) << "at " << s.at;
  }
}

TEST_F(Mouse, EachQuerySetsItsButtonsCountBackToZero) {
  headless::Script user;
  user.at(10).press(0).release(0).press(0).release(0).press(1).release(1).at(200).move(1, 1);
  begin(user);
  poll_until(100);
  int stato, conteggio;
  mouseottinfoppremuto(stato, conteggio, 0);
  EXPECT_EQ(conteggio, 2);
  mouseottinfoppremuto(stato, conteggio, 0);
  EXPECT_EQ(conteggio, 0);
  // Presses and releases are counted apart: the two press queries above have not touched the 2
  // releases.
  mouseottinfoprilasciato(stato, conteggio, 0);
  EXPECT_EQ(conteggio, 2);
  mouseottinfoppremuto(stato, conteggio, 1);
  EXPECT_EQ(conteggio, 1) << "the right button keeps its own count";
  EXPECT_EQ(mousedrilasciato(), 1);
  EXPECT_EQ(mousedrilasciato(), 0);
}

TEST_F(Mouse, ReleaseIsReportedOnceAndNotWhileAButtonIsDown) {
  headless::Script user;
  user.at(100).press(0).at(200).release(0).at(400).press(0).at(500).release(0).press(1).at(800).release(1).at(1000).move(0, 0);
  begin(user);
  poll_until(300);
  EXPECT_EQ(mousesrilasciato(), 1);
  EXPECT_EQ(mousesrilasciato(), 0);
  // The left button went up at 500, but the right is down, so the answer is 0. This query still
  // uses up the release, which is why the one at 900 finds nothing with both buttons up.
  poll_until(600);
  EXPECT_EQ(mousesrilasciato(), 0) << "the right button is down";
  poll_until(900);
  EXPECT_EQ(mousesrilasciato(), 0) << "that release was queried already";
}

TEST_F(Mouse, AShortPressIsSeenDownByAQueryBeforeItsRelease) {
  headless::Script user;
  user.gap(0).at(10).move(60, 90).press(0).release(0).at(200).move(0, 0);
  begin(user);
  // Adds up the answers, so 1 means that exactly one query found the button down: the press was
  // neither missed nor reported twice.
  int seen = 0;
  while (headless::now_ms() < 50) seen += mousespremuto();
  EXPECT_EQ(seen, 1);
}

TEST_F(Mouse, GetmouseIncludesEveryEdgeAndNothingOutside) {
  struct Case { int x, y, inside; };
  // Four corners, four points on the edges, then points outside, all but the last of them one
  // pixel beyond a single edge.
  const Case cases[] = {{20, 40, 1}, {120, 60, 1}, {120, 40, 1}, {20, 60, 1}, {70, 40, 1}, {70, 60, 1}, {20, 50, 1},
                        {120, 50, 1}, {19, 50, 0}, {121, 50, 0}, {50, 39, 0}, {50, 61, 0}, {19, 39, 0}};
  headless::Script user;
  for (const Case& c : cases) user.move(c.x, c.y).wait(10);
  user.wait(100).move(0, 0);
  begin(user);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Case i is checked at 20 * i + 5, so at 5, 25, 45 and so on. The script has to spend 20 ms on
    // each case, so a change to its wait needs a change here.
    poll_until(20 * i + 5);
    EXPECT_EQ(getmouse(20, 40, 120, 60), cases[i].inside) << cases[i].x << "," << cases[i].y;
    EXPECT_EQ(getmouse(120, 40, 20, 60), 0) << "x the wrong way round";
    EXPECT_EQ(getmouse(20, 60, 120, 40), 0) << "y the wrong way round";
  }
}

TEST_F(Mouse, RangesHoldThePointerAndSettingItMovesIt) {
  headless::Script user;
  user.at(10).move(5, 5).at(30).move(600, 470).at(50).move(150, 120).at(300).move(0, 0);
  begin(user);
  // Must follow begin(), whose reset comes first. The scripted (5, 5) is then held at (100, 50)
  // and (600, 470) at (200, 150), while (150, 120) passes unchanged.
  mouseimpostafinestra(100, 50, 200, 150);
  int x, y;
  poll_until(20);
  coordmouse(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  poll_until(40);
  coordmouse(x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  poll_until(60);
  coordmouse(x, y);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 120);
  mouseimpostaposizione(180, 60);
  coordmouse(x, y);
  EXPECT_EQ(x, 180);
  EXPECT_EQ(y, 60);
  mouseimpostaposizione(-5, 900);
  coordmouse(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 150);
  // The range becomes 250 to 300 by 100 to 200. The pointer stood at (100, 150), so only its x has
  // to move, to 250.
  mouseimpostafinestra(300, 200, 250, 100);  // given the wrong way round: still a range
  coordmouse(x, y);
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 150);
}

TEST_F(Mouse, CursorHiddenAfterResetAndShownByOneShow) {
  begin(headless::Script{});
  EXPECT_FALSE(headless::cursor_visible());
  mostramouse();
  EXPECT_TRUE(headless::cursor_visible());
  // Visibility acts as a counter that stops at visible: this second show adds nothing, so one hide
  // is enough to hide the cursor, and the next hide makes it two deep.
  mostramouse();
  nascondimouse();
  EXPECT_FALSE(headless::cursor_visible()) << "shows do not pile up past visible";
  nascondimouse();
  mostramouse();
  EXPECT_FALSE(headless::cursor_visible()) << "two hides need two shows";
  mostramouse();
  EXPECT_TRUE(headless::cursor_visible());
  mousereset();
  EXPECT_FALSE(headless::cursor_visible());
  EXPECT_EQ(mouseinit(), 1);
}

TEST_F(Mouse, BothCallPathsReachTheDriver) {
  begin(headless::Script{});
  REGPACK reg{};
  // Function 0 of interrupt 0x33 resets the driver and answers 0xFFFF in AX and the number of
  // buttons in BX; SI takes no part and must come back as it was.
  reg.r_ax = 0;
  reg.r_si = 0x1234;
  intr(0x33, &reg);
  EXPECT_EQ(reg.r_ax, 0xFFFF);
  EXPECT_EQ(reg.r_bx, 2);
  EXPECT_EQ(reg.r_si, 0x1234);
  geninterrupt(0x33, 1);
  EXPECT_TRUE(headless::cursor_visible());
  // Function 4 places the pointer at CX, DX and function 3 reads it back, so a value set through
  // geninterrupt is seen through intr.
  geninterrupt(0x33, 4, 77, 88);
  reg = REGPACK{};
  reg.r_ax = 3;
  intr(0x33, &reg);
  EXPECT_EQ(reg.r_cx, 77);
  EXPECT_EQ(reg.r_dx, 88);
  // Cleared so that the 77 from the last call cannot linger in CX; function 3 on the mouse
  // interrupt would have put it there again.
  reg = REGPACK{};
  reg.r_ax = 3;
  intr(0x10, &reg);  // another interrupt reaches nothing
  EXPECT_EQ(reg.r_ax, 3);
  EXPECT_EQ(reg.r_cx, 0);
}

}  // namespace
