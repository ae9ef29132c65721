// SPDX-License-Identifier: MIT
// The watcher that hands signal wake-ups on: one for each byte, and an end at the end of
// the pipe or at a read that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "platform/core/signal_wakeup.h"

namespace {

std::atomic<int> wakeups{0};
void count_wakeup() { ++wakeups; }

TEST(SignalWakeup, EachByteWakesAndTheWatchEndsWithThePipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  platform::on_signal_wakeup(count_wakeup);
  wakeups = 0;
  ASSERT_EQ(write(fds[1], "abc", 3), 3);
  close(fds[1]);
  platform::watch_wakeups(fds[0]);
  close(fds[0]);
  platform::on_signal_wakeup(nullptr);
  EXPECT_EQ(wakeups, 3);
}

// A read error other than an interruption ends the watch instead of retrying forever
// (a folder's descriptor: every read fails with EISDIR; a closed one: EBADF).
TEST(SignalWakeup, AReadErrorEndsTheWatch) {
  const int folder = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  platform::on_signal_wakeup(count_wakeup);
  wakeups = 0;
  platform::watch_wakeups(folder);
  close(folder);
  platform::watch_wakeups(folder);
  platform::on_signal_wakeup(nullptr);
  EXPECT_EQ(wakeups, 0);
}

}  // namespace
