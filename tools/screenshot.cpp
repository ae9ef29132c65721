// SPDX-License-Identifier: MIT
// Renders the README's screenshots through the headless backend: the real program,
// driven by a scripted user, with the screen written to PNG files.
//
//   vertamo_screenshot OUTPUT_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backends/headless.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/png_writer.h"
#include "platform/pixels/screen.h"

// Runs the program once under a scripted user, then turns the two snapshots taken on the way into
// PNG files. The script must be handed to the headless backend before vertamo_main starts, and the
// snapshots are looked up by name after it returns. A missing snapshot, a failed write or a
// nonzero status from the program all end in exit status 1.
int vertamo_main(int argc, char** argv);

namespace {

bool write_snapshot(const std::string& name, const std::string& path) {
  const headless::Snapshot* shot = headless::find_snapshot(name);
  if (!shot) return false;
  // The snapshot supplies only the pixels; whatever else render_frame reads comes from the screen
  // as the finished run left it.
  platform::Screen copy = platform::screen();
  std::copy(shot->pixels.begin(), shot->pixels.end(), copy.pixels.begin());
  std::vector<std::uint32_t> frame(copy.pixels.size());
  platform::render_frame(copy, frame.data());
  return platform::write_png(path, frame.data(), platform::kScreenWidth, platform::kScreenHeight);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  headless::Script user;
  user.wait(100)
      .snapshot("main-screen")
      .click(60, 50)
      .type("30\n2\n0\n")
      .type("25\n3\n0\n")
      .click(80, 90)
      .wait(100)
      .click(530, 50)
      .type("38\n3\n5\n25\n4\n0\n")
      .click(80, 90)
      .wait(100)
      .snapshot("plot-after-change")
      .click(10, 10);
  headless::start(user);
  // A writable array, since argv takes char* and a string literal is const.
  char name[] = "vertamo";
  char* no_options[] = {name, nullptr};
  const int status = vertamo_main(1, no_options);
  const bool ok = write_snapshot("main-screen", dir + "/main-screen.png") &&
                  write_snapshot("plot-after-change", dir + "/plot-after-change.png");
  if (!ok || status != 0) {
    std::fprintf(stderr, "screenshot: the scripted session did not complete\n");
    return 1;
  }
  return 0;
}
