// SPDX-License-Identifier: MIT
// Floods of input: the core's queues stay bounded and keep what matters.
#include <gtest/gtest.h>

#include <string>

#include "app/onde.h"
#include "mouse/mouse.h"
#include "platform/core/events.h"
#include "platform/pc/graphics.h"
#include "platform/pc/mouse_driver.h"
#include "support/session.h"

namespace {

using platform::Event;
using platform::EventQueue;
using platform::EventType;
using platform::Key;

Event move_to(int x, int y) {
  Event e(EventType::kMouseMove);
  e.x = x, e.y = y;
  return e;
}

Event button(bool down) {
  Event e(EventType::kMouseButton);
  e.down = down;
  return e;
}

Event text(const char* typed) {
  Event e(EventType::kText);
  e.text = typed;
  return e;
}

Event key(Key k) {
  Event e(EventType::kKey);
  e.key = k;
  return e;
}

// One letter per event: m move (with its x), d/u button down/up, t text, e Esc, q close.
std::string kinds(EventQueue q) {
  // The queue is passed by value, so popping it empty here leaves the caller's queue as it was for
  // later checks.
  std::string out;
  for (; !q.empty(); q.pop_front()) {
    const Event& e = q.front();
    switch (e.type) {
      case EventType::kMouseMove: out += "m" + std::to_string(e.x); break;
      case EventType::kMouseButton: out += e.down ? "d" : "u"; break;
      case EventType::kText: out += "t"; break;
      case EventType::kKey: out += e.key == Key::kEscape ? "e" : "k"; break;
      case EventType::kQuit: out += "q"; break;
    }
  }
  return out;
}

TEST(EventQueue, AMoveAfterAMoveReplacesItAndEverythingElseKeepsItsOrder) {
  EventQueue q;
  // Of these 11 events the moves to 1, 3 and 6 are each followed at once by another move and give
  // way to it, so 8 stay queued. The move to 2 survives because a button press stands between it
  // and the next move. offered() still counts all 11.
  for (const Event& e : {move_to(1, 0), move_to(2, 0), button(true), move_to(3, 0), move_to(4, 0), text("a"),
                         move_to(5, 0), button(false), key(Key::kEnter), move_to(6, 0), move_to(7, 0)})
    q.push_back(e);
  EXPECT_EQ(kinds(q), "m2dm4tm5ukm7");
  EXPECT_EQ(q.offered(), 11u);
}

TEST(EventQueue, AFloodIsBoundedAndButtonsEscAndCloseOutlastTheRest) {
  EventQueue q;
  // Even steps offer Enter and odd ones text, so the full queue reads "ktkt...". None of these is
  // a move, so each takes one letter in kinds() and an index into that string is also a queue
  // position.
  for (int i = 0; i < 100000; ++i) q.push_back(i % 2 ? text("x") : key(Key::kEnter));
  EXPECT_EQ(q.size(), EventQueue::kMaxEvents);
  q.push_back(move_to(9, 9));
  q.push_back(text("y"));
  EXPECT_EQ(q.size(), EventQueue::kMaxEvents) << "moves and text are dropped when full";
  q.push_back(button(true));
  q.push_back(key(Key::kEscape));
  EXPECT_EQ(kinds(q).substr(EventQueue::kMaxEvents - 2), "ktde");
  // Button changes may go past kMaxEvents, but just by kReserve, so they are bounded too. The
  // press and the Esc already queued count towards that reserve.
  for (int i = 0; i < 100000; ++i) q.push_back(button(i % 2 == 0));
  EXPECT_EQ(q.size(), EventQueue::kMaxEvents + EventQueue::kReserve);
  q.push_back(Event(EventType::kQuit));
  q.push_back(Event(EventType::kQuit));
  EXPECT_EQ(q.size(), EventQueue::kMaxEvents + EventQueue::kReserve + 1) << "one close kept beyond every bound";
  EXPECT_EQ(q.back().type, EventType::kQuit);
}

class Flood : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so the next one doesn't start with graphics still open.
  void TearDown() override { closegraph(); }
};

// A flood of pointer motions with `clicks` clicks among them, all at one moment.
void flood_pointer(headless::Script& user, int motions, int clicks) {
  user.gap(0);
  for (int i = 0; i < motions; ++i) {
    user.move(i % 640, i % 480);
    // A click falls on each multiple of motions / clicks: 300000 and 300 give one every 1000
    // motions, 300 in all. The division must be exact and motions at least clicks, or the count
    // differs from `clicks` or the remainder is taken by zero.
    if (i % (motions / clicks) == 0) user.press().release();
  }
  user.gap(10);
}

TEST_F(Flood, PointerEventsDuringAPromptWaitBoundedAndNoClickIsLost) {
  headless::Script user;
  user.wait(20);
  flood_pointer(user, 300000, 300);
  user.wait(20).type("1 2 3 4 5 6\n");
  start_graphics(user);
  mousereset();
  new_onda();
  EXPECT_LE(platform::mouse_driver_pending(), 256u);
  int stato = -1, conteggio = -1;
  // The 300 clicks are 600 button changes, more than the 256 events allowed to wait, yet one query
  // must report every press. The state is 0 because the last change was a release.
  mouseottinfoppremuto(stato, conteggio, 0);
  EXPECT_EQ(conteggio, 300);
  EXPECT_EQ(stato, 0);
  mouseottinfoprilasciato(stato, conteggio, 0);
  EXPECT_EQ(conteggio, 300);
  int x = -1, y = -1;
  coordmouse(x, y);
  // The last motion has i = 299999, which gives 479 for both coordinates.
  EXPECT_EQ(x, 299999 % 640);
  EXPECT_EQ(y, 299999 % 480);
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Flood, KeysAtAPromptAreKeptUpToTheLineLimit) {
  headless::Script user;
  // The spaces belong to the same line as the 1 and the 2. With the 2 cut off, that line yields
  // one value and the next line supplies the other five.
  user.gap(1).type("1");
  for (int i = 0; i < 150000; ++i) user.type(" ");
  user.type("2\n3 4 5 6 7\n");
  start_graphics(user);
  new_onda();
  EXPECT_EQ(waves(), (std::vector<double>{1, 3, 4, 5, 6, 7})) << "the 2 beyond the line limit is dropped";
}

TEST_F(Flood, PointerAndKeysDuringAPlotWaitBoundedAndEscStillStopsIt) {
  headless::Script user;
  user.wait(20);
  flood_pointer(user, 200000, 1000);
  user.gap(0);
  for (int i = 0; i < 20000; ++i) user.type("9 ");
  user.gap(10).wait(20).type("\x1b");
  start_graphics(user);
  mousereset();
  a1 = 40, p1 = 1e6, f1 = a2 = p2 = f2 = 0;  // a plot far longer than the script
  draw_onda();
  EXPECT_LT(headless::now_ms(), 1000u) << "Esc stopped the plot";
  EXPECT_LE(platform::mouse_driver_pending(), 256u);
  // Polling queries take the waiting button changes one at a time; together they count
  // every release.
  int releases = 0, stato = -1, conteggio = -1;
  // The query comes before the test, so releases already taken off the queue are counted even when
  // nothing is pending.
  do {
    mouseottinfoprilasciato(stato, conteggio, 0);
    releases += conteggio;
  } while (platform::mouse_driver_pending() > 0);
  EXPECT_EQ(releases, 1000);
  EXPECT_EQ(waves(), (std::vector<double>{40, 1e6, 0, 0, 0, 0})) << "keys during a plot are no values";
}

}  // namespace
