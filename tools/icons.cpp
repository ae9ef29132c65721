// SPDX-License-Identifier: MIT
// Writes the application icons, the program's corner emblem at the usual sizes, as
// DIR/hicolor/NxN/apps/vertamo.png.
//
//   vertamo_icons DIR SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/grafica.h"
#include "platform/backends/headless.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/png_writer.h"
#include "tools/emblem_icon.h"

// Draws the emblem once on a headless screen, then resamples that one picture for each size given.
// Graphics must be running while emblem_picture draws, but can close right after, since the
// picture is a vector of its own. Sizes are checked as the loop reaches them, so icons already
// written stay when a later size is refused.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR SIZE...\n", argv[0]);
    return 2;
  }
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  const auto picture = emblem_picture();
  closegraph();
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // atoi gives 0 for text that is not a number, so the lower bound refuses that too.
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "icons: bad size %s\n", argv[i]);
      return 2;
    }
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / (n + "x" + n) / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const auto icon = scale_picture(picture, kEmblemSize, size);
    if (error || !platform::write_png_with_alpha((dir / "vertamo.png").string(), icon.data(), size, size)) {
      std::fprintf(stderr, "icons: cannot write %s\n", (dir / "vertamo.png").c_str());
      return 1;
    }
  }
  return 0;
}
