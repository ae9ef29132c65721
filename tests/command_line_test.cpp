// SPDX-License-Identifier: MIT
// The built program run with options where no display can be had: help, version and
// errors end before any window; --render writes the picture of the headless session.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/png_read.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vertamo-command-line-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs build/vertamo with `args`, no display in its environment.
  Outcome run(const std::vector<std::string>& args) {
    const std::string out = dir_ + "/stdout", err = dir_ + "/stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      std::vector<char*> argv{const_cast<char*>(VERTAMO_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(VERTAMO_BINARY, argv.data());
      _exit(127);
    }
    Outcome result;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = contents(out);
    result.err = contents(err);
    return result;
  }

  std::string dir_;
};

TEST_F(CommandLine, HelpListsEveryOptionAndVersionNamesTheRelease) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: vertamo [OPTION]...\n", 0), 0u) << help.out;
  for (const char* option : {"--values A1,P1,F1,A2,P2,F2", "--draw", "--then", "--lang", "--render FILE.png",
                             "--scale N", "--window N", "--sum", "--force", "--help", "--version", "F12"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vertamo " VERTAMO_VERSION "\n");
}

TEST_F(CommandLine, WrongOptionsEndWithOneLineAndStatus2BeforeAnyWindow) {
  // Without a display, opening the window would fail with status 1 and its message.
  struct Case { std::vector<std::string> args; const char* names; };
  const Case cases[] = {
      {{"--values", "1,2,3,4,5"}, "got 5"},
      {{"--values", "abc,2,3,4,5,6"}, "field 1 (A1)"},
      {{"--values", "1,,2,3,4,5"}, "field 2 (P1)"},
      {{"--frobnicate"}, "\"--frobnicate\""},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.names;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("vertamo: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(CommandLine, RenderWritesTheScreenOfTheHeadlessSessionAtItsScale) {
  headless::Script user;
  user.wait(100).click(60, 50).type("1\n4.4\n0\n1\n4.5\n0\n").click(80, 90);
  user.click(530, 50).type("30\n3\n5\n25\n4\n0\n").click(80, 90).wait(100).snapshot("end");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  const std::vector<std::uint8_t> expected = snapshot_named("end").pixels;
  for (const int scale : {1, 3}) {
    const std::string file = dir_ + "/onde-" + std::to_string(scale) + ".png";
    const Outcome r = run({"--render", file, "--scale", std::to_string(scale), "--values", "1,4.4,0,1,4.5,0", "--draw",
                       "--then", "30,3,5,25,4,0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    Picture picture;
    ASSERT_TRUE(read_png(file, picture));
    EXPECT_TRUE(picture_shows(picture, expected, scale)) << "scale " << scale;
  }
}

TEST_F(CommandLine, RenderWithAWindowShowsWhatF9ShowsAtTheMenu) {
  headless::Script user;
  user.wait(100).click(60, 50).type("20 4.4 0 20 4.5 0\n").click(80, 90).wait(100);
  for (int i = 0; i < 4; ++i) user.key(platform::Key::kF9).wait(100);
  user.snapshot("end");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  const std::string file = dir_ + "/battimenti.png";
  const Outcome r = run({"--render", file, "--window", "20", "--values", "20,4.4,0,20,4.5,0", "--draw"});
  ASSERT_EQ(r.status, 0) << r.err;
  Picture picture;
  ASSERT_TRUE(read_png(file, picture));
  EXPECT_TRUE(picture_shows(picture, snapshot_named("end").pixels));
}

TEST_F(CommandLine, RenderReplacesAFileOnlyWithForce) {
  const std::string file = dir_ + "/onde.png";
  std::ofstream(file) << "lesson notes";
  const Outcome refused = run({"--render", file, "--values", "1,2,3,4,5,6"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("exists (add --force to replace it)"), std::string::npos) << refused.err;
  EXPECT_EQ(contents(file), "lesson notes");

  const Outcome forced = run({"--render", file, "--force", "--lang", "en"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  Picture picture;
  EXPECT_TRUE(read_png(file, picture));
  EXPECT_EQ(picture.width, 640);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_TRUE(entry.path().filename() == "onde.png" || entry.path().filename().string().rfind("std", 0) == 0)
        << "left behind: " << entry.path();
}

TEST_F(CommandLine, RenderThatCannotWriteEndsWithStatus1AndLeavesNothing) {
  const Outcome r = run({"--render", "/proc/onde.png", "--values", "1,2,3,4,5,6"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("vertamo: cannot create /proc/onde.png: ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists("/proc/onde.png"));
}

}  // namespace
