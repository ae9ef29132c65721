// SPDX-License-Identifier: MIT
// What the program tells a listening display it is doing: reading each of the six
// values, then drawing a long plot until Esc, then back at the menu; each change once,
// though a long drawing reports itself at every look at the window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/activity.h"
#include "support/session.h"

namespace {

using platform::Activity;

std::vector<Activity> heard;

void record(Activity now) { heard.push_back(now); }

TEST(Activity, ReadsThenALongPlotThenTheMenu) {
  heard.clear();
  platform::listen_to_activity(record);
  reset_program_state();
  headless::Script user;
  user.wait(100).click(60, 50).type("40\n1e6\n0\n0\n0\n0\n").click(60, 90).wait(40).type("\x1b").wait(200);
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  platform::listen_to_activity(nullptr);

  std::vector<Activity> expected;
  for (int value = 0; value < 6; ++value) expected.insert(expected.end(), {Activity::kReading, Activity::kIdle});
  expected.insert(expected.end(), {Activity::kDrawing, Activity::kIdle});
  EXPECT_EQ(heard, expected);
}

}  // namespace
