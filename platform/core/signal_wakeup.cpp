// SPDX-License-Identifier: MIT
#include "platform/core/signal_wakeup.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Carries a wake-up from a signal handler through a pipe to a detached thread, which calls the
// stored function. Pipe and thread are made once, at the first non-null on_signal_wakeup.
std::atomic<void (*)()> waker{nullptr};
int pipe_fds[2] = {-1, -1};

}  // namespace

void watch_wakeups(int fd) {
  char byte;
  for (;;) {
    const ssize_t got = read(fd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    // With null stored, the byte is consumed without a call.
    if (void (*wake)() = waker.load()) wake();
  }
}

void on_signal_wakeup(void (*wake)()) {
  static std::once_flag started;
  if (wake)
    std::call_once(started, [] {
      if (pipe(pipe_fds) != 0) return;
      fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);  // a full pipe already holds a wake-up
      std::thread(watch_wakeups, pipe_fds[0]).detach();
    });
  waker.store(wake);
}

void signal_wakeup() {
  // Still -1 before the pipe is made, so earlier signals write nothing.
  if (pipe_fds[1] < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &byte, 1);
}

}  // namespace platform
