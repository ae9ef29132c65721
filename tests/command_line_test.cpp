// SPDX-License-Identifier: MIT
// The built program run with options where no display can be had: help, version and
// errors end before any window; --render writes the picture of the headless session.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/png_read.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;

// The status is the exit code, or 128 plus the signal number when a signal ended the program.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as empty, so a picture that was never written fails is_png
// instead of stopping the test.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to the literal, because mkdtemp writes the name it chose over the
    // X's.
    char name[] = "/tmp/vertamo-command-line-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs build/vertamo with `args`, no display in its environment; with `tracer`, under
  // that command (its arguments up to the program).
  Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& tracer = {}) {
    // Both files lie in the test's own folder, so a check of what a run left behind there has to
    // allow for them.
    const std::string out = dir_ + "/stdout", err = dir_ + "/stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      // The child leaves through _exit, which skips the test process's exit handlers and its
      // copies of unwritten output. 126 and 127 stay apart from the 0, 1 and 2 that the tests
      // expect of the program.
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      // Holds pointers into `tracer` and `args`, which stay alive until execvp replaces the
      // process. The const_cast is needed only for its signature, and the null pointer ends the
      // list.
      std::vector<char*> argv;
      for (const std::string& a : tracer) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(const_cast<char*>(VERTAMO_BINARY));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      // Searches PATH for a name without a slash, which is how strace is found.
      execvp(argv[0], argv.data());
      _exit(127);
    }
    Outcome result;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // A program killed by signal 11 gives 139, so a crash cannot pass for one of the expected
    // codes.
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
  // rfind with position 0 can match only at the start, which makes it a test for a prefix; the
  // tests below use it the same way.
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
  // Too few values, a field that is no number, an empty field and an unknown option; the message
  // must name the culprit, fields counted from 1.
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
    // Exactly one newline, so no usage text or second message follows.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(CommandLine, RenderWritesTheScreenOfTheHeadlessSessionAtItsScale) {
  // The reference comes from a session in this process, with the same numbers typed and clicked as
  // the options give below: the first six for --values, the second six for --then, each followed
  // by a plot.
  headless::Script user;
  user.wait(100).click(60, 50).type("1\n4.4\n0\n1\n4.5\n0\n").click(80, 90);
  user.click(530, 50).type("30\n3\n5\n25\n4\n0\n").click(80, 90).wait(100).snapshot("end");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  const std::vector<std::uint8_t> expected = snapshot_named("end").pixels;
  // Both sizes are held against the same unscaled snapshot; picture_shows is told the scale.
  for (const int scale : {1, 3}) {
    const std::string file = dir_ + "/onde-" + std::to_string(scale) + ".png";
    const Outcome r = run({"--render", file, "--scale", std::to_string(scale), "--values", "1,4.4,0,1,4.5,0", "--draw",
                       "--then", "30,3,5,25,4,0"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A successful run is silent on both streams.
    EXPECT_EQ(r.out + r.err, "");
    Picture picture;
    ASSERT_TRUE(read_png(file, picture));
    EXPECT_TRUE(picture_shows(picture, expected, scale)) << "scale " << scale;
  }
}

TEST_F(CommandLine, RenderWithAWindowShowsWhatF9ShowsAtTheMenu) {
  headless::Script user;
  user.wait(100).click(60, 50).type("20 4.4 0 20 4.5 0\n").click(80, 90).wait(100);
  // Four presses of F9 are expected to reach the same window that --window 20 asks for below; the
  // waits let each redraw finish before the next press.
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
  // Text rather than a picture, so that even a partial write would be noticed.
  std::ofstream(file) << "lesson notes";
  const Outcome refused = run({"--render", file, "--values", "1,2,3,4,5,6"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("exists (add --force to replace it)"), std::string::npos) << refused.err;
  EXPECT_EQ(contents(file), "lesson notes");

  const Outcome forced = run({"--render", file, "--force", "--lang", "en"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  Picture picture;
  EXPECT_TRUE(read_png(file, picture));
  // Without --scale the picture is as wide as the screen, 640 pixels.
  EXPECT_EQ(picture.width, 640);
  // Only the picture and the two files of captured output may remain, so a temporary file left in
  // the folder fails here.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_TRUE(entry.path().filename() == "onde.png" || entry.path().filename().string().rfind("std", 0) == 0)
        << "left behind: " << entry.path();
}

TEST_F(CommandLine, RenderThatCannotWriteEndsWithStatus1AndLeavesNothing) {
  // /proc takes no new files, not even from root, so the failure does not depend on who runs the
  // test.
  const Outcome r = run({"--render", "/proc/onde.png", "--values", "1,2,3,4,5,6"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("vertamo: cannot create /proc/onde.png: ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists("/proc/onde.png"));
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  // Lists a link under its own name, whether or not it leads anywhere.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Looks only at the eight-byte signature that starts a PNG file; tests that care about the image
// decode it with read_png.
bool is_png(const std::string& path) { return contents(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

TEST_F(CommandLine, ForceRefusesAnythingButARegularFileWithStatus2) {
  const std::string folder = dir_ + "/out";
  fs::create_directories(folder);
  // `make` creates the object and returns 0, or -1 with errno set. Only the last case uses
  // `device`, which is the node made by the first, so the order of the cases matters.
  struct Case {
    const char* name;
    int (*make)(const char* path, const char* device);
    mode_t type;  // what the name still is after the refusal
    const char* says;
  };
  const Case cases[] = {
      {"null", [](const char* p, const char*) { return mknod(p, S_IFCHR | 0666, makedev(1, 3)); }, S_IFCHR,
       "is a character device"},
      {"pipe", [](const char* p, const char*) { return mkfifo(p, 0644); }, S_IFIFO, "is a named pipe"},
      {"folder", [](const char* p, const char*) { return mkdir(p, 0755); }, S_IFDIR, "is a folder"},
      {"nowhere", [](const char* p, const char*) { return symlink("missing.png", p); }, S_IFLNK,
       "is a symbolic link to nothing"},
      {"to-null", [](const char* p, const char* device) { return symlink(device, p); }, S_IFLNK,
       ", a character device"},
  };
  const std::string device = folder + "/null";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    if (c.make(path.c_str(), device.c_str()) != 0) {
      // Making a device node needs privileges, so EPERM is accepted for that case alone; any other
      // failure to set up is an error.
      ASSERT_TRUE(c.type == S_IFCHR && errno == EPERM) << std::strerror(errno);
      std::printf("no device node made here (%s): skipped\n", std::strerror(errno));
      continue;
    }
    const Outcome r = run({"--render", path, "--force", "--values", "1,2,3,4,5,6"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("vertamo: --render: " + path + " ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; --force replaces only a regular file\n"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    struct stat info;
    // lstat looks at the name itself. With stat, a link replaced by a regular file could not be
    // told from the link to one.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, c.type);
  }
  // symlink_status is asked first because the node may not have been made. If it was, neither its
  // own run nor the one through the link may have turned it into a file.
  if (fs::exists(fs::symlink_status(device))) {
    EXPECT_TRUE(fs::is_character_file(device)) << "the copy of /dev/null";
  }
  // A refusal must come without a temporary file left beside the target.
  for (const std::string& name : names_in(folder)) EXPECT_EQ(name.find(".vertamo-"), std::string::npos) << name;
}

TEST_F(CommandLine, ForceWritesThroughLinksAndKeepsModeAndNames) {
  const std::string folder = dir_ + "/out";
  fs::create_directories(folder);
  const auto notes = [&](const std::string& name, mode_t mode) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "lesson notes";
    // Sets the mode outright, since the mode a stream creates a file with depends on the umask.
    chmod(path.c_str(), mode);
    return path;
  };
  const auto force = [&](const std::string& path) {
    const Outcome r = run({"--render", path, "--force", "--values", "1,2,3,4,5,6"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
  };
  // Keeps the permission bits and drops the file type; a failed stat gives ~0u, which equals no
  // mode.
  const auto mode_of = [](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
  };
  // The children started by run inherit this mask, so a new file asked for with 0666 ends as 0640,
  // the mode expected of fresh.png. The old mask is put back at the end.
  const mode_t kept_umask = umask(027);

  // A symbolic link stays a link, and the file it leads to gets the picture.
  const std::string target = notes("target.png", 0644), link = folder + "/link.png";
  // The target is relative, so it is looked up from the folder of the link and not from the
  // working directory.
  ASSERT_EQ(symlink("target.png", link.c_str()), 0);
  force(link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(is_png(target));

  // A file of two names: both show the new picture.
  const std::string first = notes("first.png", 0644), second = folder + "/second.png";
  // The :: is needed because the string `link` above hides the function of that name.
  ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
  force(first);
  // Both names must still lead to one file. Renaming a new picture over the first would part them
  // and leave the notes under the second.
  EXPECT_TRUE(fs::equivalent(first, second));
  EXPECT_TRUE(is_png(second));
  EXPECT_EQ(fs::hard_link_count(first), 2u);

  // A private file stays private; a new one takes the umask.
  const std::string private_file = notes("private.png", 0600);
  force(private_file);
  EXPECT_EQ(mode_of(private_file), 0600u);
  EXPECT_TRUE(is_png(private_file));
  const std::string fresh = folder + "/fresh.png";
  force(fresh);
  EXPECT_EQ(mode_of(fresh), 0640u);

  // A name as long as a name may be, to replace or to make.
  const std::string long_name = notes(std::string(246, 'n') + ".png", 0644);
  force(long_name);
  EXPECT_TRUE(is_png(long_name));
  const std::string long_new = folder + "/" + std::string(251, 'w') + ".png";
  force(long_new);
  EXPECT_TRUE(is_png(long_new));

  umask(kept_umask);
  // Sorted below to match names_in, since the two long names are easier to write last.
  std::vector<std::string> expected{"first.png",  "fresh.png",         "link.png",
                                    "private.png", "second.png",       "target.png",
                                    fs::path(long_name).filename(), fs::path(long_new).filename()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(folder), expected) << "nothing else left behind";
}

// The new picture is on disk before it takes the name, so that a crash leaves the old
// picture or the new one. Seen through strace, where it can trace.
TEST_F(CommandLine, ForceMakesThePictureDurableBeforeItTakesTheName) {
  const std::string path = dir_ + "/onde.png", trace = dir_ + "/trace";
  std::ofstream(path) << "lesson notes";
  // LeakSanitizer cannot run under a tracer.
  const std::vector<std::string> strace{"strace", "-f", "-o", trace, "-e", "trace=fsync,rename,renameat,renameat2",
                                        "-E", "ASAN_OPTIONS=detect_leaks=0"};
  const Outcome r = run({"--render", path, "--force"}, strace);
  // Where tracing is forbidden, strace itself fails with a message naming PTRACE, and nothing can
  // be said about the program.
  if (r.status != 0 && r.err.find("PTRACE") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string calls = contents(trace);
  // Matches renameat and renameat2 as well, whichever the C library uses.
  const std::size_t renamed = calls.find("rename");
  ASSERT_NE(renamed, std::string::npos) << calls;
  // Searches backwards from the rename, so an fsync that came only after it does not count.
  EXPECT_NE(calls.rfind("fsync(", renamed), std::string::npos) << calls;
  EXPECT_TRUE(is_png(path));
}

// A picture made from options reads no file: every path the program opens, seen
// through strace, is a shared library, the run-time's own (/proc, /sys, /dev), or the
// picture it writes; the home folder's configuration (user-dirs.dirs, read for F12
// alone) is never opened.
TEST_F(CommandLine, RenderOpensNoFileButLibrariesAndThePicture) {
  const std::string home = dir_ + "/home", path = dir_ + "/onde.png", trace = dir_ + "/trace";
  fs::create_directories(home + "/.config");
  // A real configuration under a HOME of the test's own, so that a program looking for it would
  // find it and show up in the trace.
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const std::vector<std::string> strace{"strace", "-f", "-o", trace, "-e", "trace=open,openat,openat2,creat",
                                        "-E", "HOME=" + home, "-E", "ASAN_OPTIONS=detect_leaks=0"};
  // Uses many options together, --lang auto among them, since any of them might be the one that
  // opens a file.
  const Outcome r = run({"--render", path, "--values", "30,2,0,25,3,5", "--draw", "--then", "20,3,1,40,1,0",
                         "--window", "2", "--sum", "--measure", "300", "--lang", "auto"},
                        strace);
  if (r.status != 0 && r.err.find("PTRACE") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream calls(contents(trace));
  int opened = 0;
  for (std::string call; std::getline(calls, call);) {
    const std::size_t quote = call.find('"');
    // Lines without a quoted path, such as the one for the program's exit, name no file.
    if (quote == std::string::npos || call.find("open") == std::string::npos) continue;
    // The text between the first two quotes is the path: openat(AT_FDCWD, "/etc/ld.so.cache", ...)
    // gives /etc/ld.so.cache.
    const std::string file = call.substr(quote + 1, call.find('"', quote + 1) - quote - 1);
    ++opened;
    const bool library = file.find(".so") != std::string::npos || file.rfind("/etc/ld.so.", 0) == 0;
    const bool runtime = file.rfind("/proc/", 0) == 0 || file.rfind("/sys/", 0) == 0 || file.rfind("/dev/", 0) == 0;
    const bool picture = file == path || file.rfind(dir_ + "/.vertamo-", 0) == 0;  // or its temporary
    EXPECT_TRUE(library || runtime || picture) << call;
  }
  // An empty trace would pass the loop without checking anything.
  EXPECT_GT(opened, 0) << "the trace saw the program open its libraries";
  EXPECT_TRUE(is_png(path));
}

// A disk that fills up: status 1 and one line of the program's own, none of libpng's,
// and nothing left behind, whether the file is new or replaced.
TEST_F(CommandLine, RenderOnAFullDiskSaysSoInOneLineAndLeavesNothing) {
  const std::string folder = dir_ + "/small";
  fs::create_directories(folder);
  // Mounting needs privileges, so the test is skipped without them. The 64 KiB file system can be
  // filled without touching the real disk.
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::ofstream(folder + "/old.png") << "lesson notes";
  std::ofstream(folder + "/twice.png") << "lesson notes";
  // A second name for the same file; replacing it must keep both names and, when the disk is full,
  // the old contents.
  ASSERT_EQ(link((folder + "/twice.png").c_str(), (folder + "/twice-too.png").c_str()), 0);
  {
    // Up to 256 KiB for a disk of 64, stopping at the first failed write. The block closes the
    // stream, so that its last bytes are out before the program runs.
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler << block;
  }
  for (const auto& [name, replace] : {std::pair{"new.png", false}, {"old.png", true}, {"twice.png", true}}) {
    SCOPED_TRACE(name);
    std::vector<std::string> args{"--render", folder + "/" + name, "--scale", "8", "--values", "40,7,0,30,13,5",
                                  "--draw"};
    // The new file needs no --force; the two that exist would be refused without it and never
    // reach the full disk.
    if (replace) args.push_back("--force");
    const Outcome r = run(args);
    // The checks in this loop are EXPECTs, which carry on after a failure, so the unmounting below
    // is still reached.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("vertamo: cannot ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": No space left on device\n"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Everything is read while the file system is mounted and compared after it is gone. It has to
  // be unmounted before TearDown, which could not remove a folder in use as a mount point.
  const std::vector<std::string> left = names_in(folder);
  const std::string old_notes = contents(folder + "/old.png"), twice_notes = contents(folder + "/twice-too.png");
  umount(folder.c_str());
  // new.png must be missing, and so must any temporary file.
  EXPECT_EQ(left, (std::vector<std::string>{"filler", "old.png", "twice-too.png", "twice.png"}));
  EXPECT_EQ(old_notes, "lesson notes");
  EXPECT_EQ(twice_notes, "lesson notes") << "a file of two names, written in place, is untouched";
}

}  // namespace
