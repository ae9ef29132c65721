// SPDX-License-Identifier: MIT
// F12 pictures: the screen at the moment of the key, in the pictures folder, never
// over another file, and a failure that stops nothing else.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/onde.h"
#include "app/testi.h"
#include "platform/core/picture_save.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/png_writer.h"
#include "support/png_read.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
using platform::Key;

// A home folder of its own for each test, so pictures land where the test looks.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vertamo-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    home_ = name;
    const char* old_home = std::getenv("HOME");
    old_home_ = old_home ? old_home : "";
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    closegraph();
    setenv("HOME", old_home_.c_str(), 1);
    fs::remove_all(home_);
  }
  // Writes ~/.config/user-dirs.dirs with these lines.
  void user_dirs(const std::string& lines) {
    fs::create_directories(home_ + "/.config");
    std::ofstream(home_ + "/.config/user-dirs.dirs") << lines;
  }
  std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string home_, old_home_;
};

TEST_F(Pictures, F12AtTheMenuDuringAnEntryAndDuringAPlotSavesTheScreenOfThatMoment) {
  fs::create_directories(home_ + "/Pictures");
  headless::Script user;
  user.wait(100).snapshot("menu").key(Key::kF12);
  user.click(60, 50).type("10\n1000\n0\n").snapshot("entry").key(Key::kF12).type("10\n2000\n0\n");
  // A plot of many points, so that the key comes while it is drawing.
  user.move(80, 90).press().gap(1).wait(1).snapshot("plot").key(Key::kF12).gap(10).release();
  user.wait(200).snapshot("end");
  click_close_box(user);
  testing::internal::CaptureStdout();
  ASSERT_EQ(run_program(user), 0);
  const std::vector<std::string> paths = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_EQ(paths.size(), 3u);
  const auto& plot = snapshot_named("plot");
  EXPECT_GT(count_colour(plot.pixels, 20, 115, 620, 465, 10), 0) << "the plot had begun";
  EXPECT_LT(plot.drawing_count, snapshot_named("end").drawing_count) << "and had not ended";
  const char* moments[] = {"menu", "entry", "plot"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(moments[i]);
    EXPECT_EQ(fs::path(paths[i]).parent_path(), fs::path(home_ + "/Pictures"));
    EXPECT_EQ(fs::path(paths[i]).filename().string().rfind("vertamo-", 0), 0u) << paths[i];
    Picture picture;
    ASSERT_TRUE(read_png(paths[i], picture)) << paths[i];
    EXPECT_TRUE(picture_shows(picture, snapshot_named(moments[i]).pixels));
  }
  EXPECT_EQ(waves(), (std::vector<double>{10, 1000, 0, 10, 2000, 0})) << "the entry went on";
}

TEST_F(Pictures, TheTitleSaysWhereThePictureWentForAFewSeconds) {
  fs::create_directories(home_ + "/Pictures");
  for (const auto& [wait_ms, notice] : {std::pair{100, true}, {6000, false}}) {
    headless::Script user;
    user.wait(100).key(Key::kF12).wait(wait_ms);
    click_close_box(user);
    testing::internal::CaptureStdout();
    ASSERT_EQ(run_program(user), 0);
    const std::string name = fs::path(lines_of(testing::internal::GetCapturedStdout()).at(0)).filename();
    EXPECT_EQ(headless::title(),
              notice ? "VERTAMO \xE2\x80\x94 salvata " + name + " in " + home_ + "/Pictures" : "VERTAMO")
        << wait_ms;
  }
}

TEST_F(Pictures, TheTitleNoticeIsInTheInterfacesLanguage) {
  fs::create_directories(home_ + "/Pictures");
  struct Case { const char* lang; const char *saved, *in; };
  for (const Case c : {Case{"en", "saved", "in"}, Case{"es", "guardada", "en"},
                       Case{"fr", "enregistr\xC3\xA9" "e", "dans"}, Case{"de", "gespeichert", "in"}}) {
    headless::Script user;
    user.wait(100).key(Key::kF12).wait(100);
    click_close_box(user);
    testing::internal::CaptureStdout();
    ASSERT_EQ(run_program(user, {"--lang", c.lang}), 0);
    const std::string name = fs::path(lines_of(testing::internal::GetCapturedStdout()).at(0)).filename();
    EXPECT_EQ(headless::title(),
              std::string("VERTAMO \xE2\x80\x94 ") + c.saved + " " + name + " " + c.in + " " + home_ + "/Pictures");
  }
  scegli_lingua(ITALIANO);
}

// Standard output a pipe whose reader has gone: saying where the picture went fails,
// and the program saves the picture and goes on.
TEST_F(Pictures, F12WithStandardOutputAClosedPipeSavesAndGoesOn) {
  fs::create_directories(home_ + "/Pictures");
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  close(pipe_fds[0]);
  std::fflush(stdout);
  const int kept_stdout = dup(1);
  dup2(pipe_fds[1], 1);
  close(pipe_fds[1]);
  headless::Script user;
  user.wait(100).key(Key::kF12).click(60, 50).type("1 2 3 4 5 6\n");
  click_close_box(user);
  const int status = run_program(user);
  std::fflush(stdout);
  dup2(kept_stdout, 1);
  close(kept_stdout);
  clearerr(stdout);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(home_ + "/Pictures")) pictures += entry.is_regular_file();
  EXPECT_EQ(pictures, 1);
}

TEST_F(Pictures, AFolderThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  user_dirs("XDG_PICTURES_DIR=\"/proc\"\n");
  headless::Script user;
  user.wait(100).key(Key::kF12).click(60, 50).type("1 2 3 4 5 6\n");
  click_close_box(user);
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_program(user), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("not saved: cannot create /proc/vertamo-", 0), 0u) << out;
  EXPECT_EQ(headless::title().rfind("VERTAMO \xE2\x80\x94 non salvata: cannot create /proc/", 0), 0u)
      << headless::title();
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Pictures, PicturesOfOneSecondAreNumberedAndReplaceNoFile) {
  start_graphics();
  const std::time_t when = 1798000000;
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = home_ + "/vertamo-" + std::string(stamp);
  std::ofstream(base + "-3.png") << "not a picture";
  std::string error;
  EXPECT_EQ(platform::save_screen_in(home_, when, error), base + ".png") << error;
  EXPECT_EQ(platform::save_screen_in(home_, when, error), base + "-2.png") << error;
  EXPECT_EQ(platform::save_screen_in(home_, when, error), base + "-4.png") << error;
  std::ifstream kept(base + "-3.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a picture");
}

TEST_F(Pictures, ThePicturesFolderIsTheEnvironmentsThenUserDirsThenPicturesThenHome) {
  struct Case {
    const char* environment;  // XDG_PICTURES_DIR under the home folder, "/..." as given; nullptr: unset
    const char* user_dirs;    // nullptr: no user-dirs.dirs
    std::vector<const char*> folders;
    const char* expected;  // under the home folder
  };
  const Case cases[] = {
      {nullptr, "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {"Bilder", "Pictures"}, "/Bilder"},
      {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {"Pictures"}, "/Pictures"},  // named but missing
      {nullptr, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", {"Desktop", "Pictures"}, "/Pictures"},
      {nullptr, nullptr, {"Pictures"}, "/Pictures"},
      // No usable folder named and no ~/Pictures: the home folder, never the current one.
      {nullptr, nullptr, {}, ""},
      {nullptr, "XDG_PICTURES_DIR=\"Bilder\"\n", {"Bilder"}, ""},        // relative
      {nullptr, "XDG_PICTURES_DIR=\"$HOME/notes\"\n", {}, ""},           // a regular file
      {"/Fotos", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {"Fotos", "Bilder", "Pictures"}, "/Fotos"},
      {"/Fotos", nullptr, {"Pictures"}, "/Pictures"},                    // named but missing
      {"Fotos", nullptr, {"Fotos", "Pictures"}, "/Pictures"},            // relative
  };
  fs::current_path(home_);
  for (const Case& c : cases) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    std::ofstream(home_ + "/notes") << "not a folder";
    if (c.user_dirs) user_dirs(c.user_dirs);
    for (const char* folder : c.folders) fs::create_directories(home_ + "/" + folder);
    if (c.environment)
      setenv("XDG_PICTURES_DIR", (c.environment[0] == '/' ? home_ + c.environment : c.environment).c_str(), 1);
    else
      unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(platform::pictures_folder(), home_ + c.expected)
        << (c.environment ? c.environment : "-") << " " << (c.user_dirs ? c.user_dirs : "no user-dirs.dirs");
  }
  unsetenv("XDG_PICTURES_DIR");
  fs::current_path("/");
  // XDG_CONFIG_HOME, when set, holds user-dirs.dirs; absolute folders count as given.
  fs::create_directories(home_ + "/elsewhere");
  fs::create_directories(home_ + "/Absolute");
  std::ofstream(home_ + "/elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << home_ << "/Absolute\"\n";
  setenv("XDG_CONFIG_HOME", (home_ + "/elsewhere").c_str(), 1);
  EXPECT_EQ(platform::pictures_folder(), home_ + "/Absolute");
  unsetenv("XDG_CONFIG_HOME");
}

// A disk that fills up while the picture is written: one message of the program's
// own (none of libpng's on standard error), no part of a picture left, and the
// program goes on. The pictures folder is a tiny file system of its own, filled up.
TEST_F(Pictures, AFullDiskIsReportedInOneMessageAndLeavesNothing) {
  const std::string folder = home_ + "/Pictures";
  fs::create_directories(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler << block;
  }
  // Plotted curves, so that the picture is larger than one buffer of the file.
  headless::Script user;
  user.wait(100).click(60, 50).type("40 7 0 30 13 5\n").click(80, 90).wait(200).key(Key::kF12);
  user.click(60, 50).type("1 2 3 4 5 6\n");
  click_close_box(user);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = run_program(user);
  const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  umount(folder.c_str());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out.rfind("not saved: cannot write " + folder + "/vertamo-", 0), 0u) << out;
  EXPECT_NE(out.find(": No space left on device\n"), std::string::npos) << out;
  EXPECT_EQ(lines_of(out).size(), 1u) << out;
  EXPECT_EQ(left, std::vector<std::string>{"filler"});
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST(PngWriter, AFullDiskIsAFailure) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  const std::vector<std::uint32_t> pixels(640 * 480, 0xFF123456u);
  EXPECT_FALSE(platform::write_png(full, pixels.data(), 640, 480, 1));
  std::fclose(full);
}

TEST(PngWriter, LibpngsOwnErrorComesBackAndNothingGoesToStandardError) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // Pixels that compress badly, so that libpng itself meets the failing write.
  std::vector<std::uint32_t> pixels(640 * 480);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  std::string error;
  testing::internal::CaptureStderr();
  const bool written = platform::write_png(full, pixels.data(), 640, 480, 1, error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::fclose(full);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Write Error");
}

// The program loads libpng at its first picture; a library that is missing, or is not
// libpng, is named in the error instead of ending the program.
TEST(PngWriter, LibpngLoadsOnlyFromTheRealLibrary) {
  const struct {
    const char* file;
    bool loads;
    const char* says;
  } cases[] = {
      {platform::kLibpngFile, true, ""},
      {"libpng-not-installed.so.0", false, "not found (libpng-not-installed.so.0: "},
      {"libz.so.1", false, "libz.so.1 has no png_create_write_struct in it"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(platform::libpng_loads(c.file, error), c.loads) << c.file;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.file << ": " << error;
  }
}

}  // namespace
