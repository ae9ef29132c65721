// SPDX-License-Identifier: MIT
// The real program started where no display can be had.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Runs the built program as a child process without a usable display and checks its report and
// exit status. start forks it with the chosen standard input and hands back its pid and
// descriptors; the tests then read the output, compare it with the expected report and wait for
// the exit. Reads and waits have time limits, so a child that hangs fails a test instead of
// blocking it.
enum class Input { kDevNull, kClosed, kTerminal };

// A plain holder that releases nothing itself: the test closes the descriptors and reaps the
// process. A descriptor of -1 was not opened.
struct Child {
  pid_t pid = -1;
  int output = -1;    // the child's standard output
  int terminal = -1;  // the pty master, when standard input is a terminal
};

// Starts build/vertamo with no display in its environment; `video_driver`, when given,
// is the SDL video driver it is told to use, and `display` a DISPLAY that cannot be reached.
Child start(Input input, const char* video_driver = nullptr, const char* display = nullptr) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  Child run;
  int slave = -1;
  if (input == Input::kTerminal) {
    EXPECT_EQ(openpty(&run.terminal, &slave, nullptr, nullptr, nullptr), 0);
  }
  run.pid = fork();
  if (run.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (input == Input::kDevNull) dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    if (input == Input::kClosed) close(STDIN_FILENO);
    if (input == Input::kTerminal) {
      setsid();
      dup2(slave, STDIN_FILENO);
    }
    // Inherited settings go first, so that the child sees just what the arguments below put back.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    if (video_driver) setenv("SDL_VIDEODRIVER", video_driver, 1);
    if (display) setenv("DISPLAY", display, 1);
    execl(VERTAMO_BINARY, VERTAMO_BINARY, static_cast<char*>(nullptr));
    // Reached only if execl fails. 127 cannot pass for the expected status 1, and _exit leaves out
    // the exit handlers copied from the test process.
    _exit(127);
  }
  // The pipe reports its end only when no write end is open; with this one left open, read_output
  // would run on to its deadline.
  close(out[1]);
  if (slave >= 0) close(slave);
  run.output = out[0];
  return run;
}

// Reads standard output until it closes or `wanted` characters came, within 10 s.
std::string read_output(int fd, std::size_t wanted = std::string::npos) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (text.size() < wanted && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // The short poll brings the loop back to its deadline check even when nothing arrives.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The exit status, or -1 when the program has not ended within `limit`.
int wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // A death by signal becomes 128 plus its number, for example 137 for SIGKILL, so a crash is
    // not taken for status 1. Success here also reaps the child, so its pid must not be waited for
    // again.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

void expect_failure_report(const std::string& text) {
  // The parenthesis stays open because the reason after it varies; the check on the last character
  // of the line looks for its end.
  const std::string first = "Graphics error: Graphics hardware not detected (no display";
  EXPECT_EQ(text.compare(0, first.size(), first), 0) << text;
  const std::size_t line_end = text.find('\n');
  ASSERT_NE(line_end, std::string::npos) << text;
  EXPECT_EQ(text[line_end - 1], ')') << text;
  // An exact match: nothing may follow the prompt, not even a line break.
  EXPECT_EQ(text.substr(line_end + 1), "Press any key to halt:") << text;
}

TEST(StartUpFailure, WithoutATerminalReportsAndEndsWithStatus1AtOnce) {
  for (const Input input : {Input::kDevNull, Input::kClosed}) {
    const Child run = start(input);
    expect_failure_report(read_output(run.output));
    EXPECT_EQ(wait_for_exit(run.pid, std::chrono::seconds(10)), 1);
    close(run.output);
  }
}

TEST(StartUpFailure, AVideoDriverThatShowsNoWindowIsNoDisplay) {
  for (const char* driver : {"evdev", "dummy", "offscreen"}) {
    const Child run = start(Input::kDevNull, driver);
    const std::string text = read_output(run.output);
    expect_failure_report(text);
    EXPECT_NE(text.find(driver), std::string::npos) << text;
    const int status = wait_for_exit(run.pid, std::chrono::seconds(10));
    EXPECT_EQ(status, 1) << driver;
    // At -1 the child is still not reaped, so it is killed and collected here; after any other
    // status the pid is already gone.
    if (status == -1) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, nullptr, 0);
    }
    close(run.output);
  }
}

TEST(StartUpFailure, TheReportNamesTheDisplayVariablesNotSdl) {
  const struct {
    const char* display;
    const char* says;
  } cases[] = {{nullptr, "DISPLAY and WAYLAND_DISPLAY are not set"}, {":987", "cannot reach DISPLAY=:987"}};
  for (const auto& c : cases) {
    const Child run = start(Input::kDevNull, nullptr, c.display);
    const std::string text = read_output(run.output);
    expect_failure_report(text);
    EXPECT_NE(text.find(std::string("(no display to open a window on: ") + c.says + ")"), std::string::npos) << text;
    EXPECT_EQ(text.find("SDL"), std::string::npos) << text;
    EXPECT_EQ(wait_for_exit(run.pid, std::chrono::seconds(10)), 1);
    close(run.output);
  }
}

TEST(StartUpFailure, OnATerminalWaitsForOneKeyThenEndsWithStatus1) {
  const Child run = start(Input::kTerminal);
  // The program keeps the pipe open while it waits for a key, so reading to the end would take the
  // full 10 s. 60 characters go just past the fixed start of the report; if the prompt has not
  // come with them, a second read fetches more.
  const std::string text = read_output(run.output, 60);
  const std::string prompt = "Press any key to halt:";
  std::string all = text;
  if (all.find(prompt) == std::string::npos) all += read_output(run.output, prompt.size());
  EXPECT_NE(all.find(prompt), std::string::npos) << all;
  // Here -1 is the wanted result: the child is still running and can be waited for again below.
  EXPECT_EQ(wait_for_exit(run.pid, std::chrono::milliseconds(300)), -1) << "ended before a key";
  // Sent without a line break, so the program has to react to the single key.
  ASSERT_EQ(write(run.terminal, "x", 1), 1);
  EXPECT_EQ(wait_for_exit(run.pid, std::chrono::seconds(10)), 1);
  // The child has ended, so this read collects what is left up to the end of the pipe.
  expect_failure_report(all + read_output(run.output));
  close(run.output);
  close(run.terminal);
}

}  // namespace
