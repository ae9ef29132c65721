// SPDX-License-Identifier: MIT
// Draws the program's emblem and writes it as the page's icons: icon-192.png and
// icon-512.png, square, the emblem scaled up by whole pixels on the screen's black.
//
//   page_icon OUTPUT_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/elementi.h"
#include "graphics/grafica.h"
#include "platform/backends/backend.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/frame.h"
#include "platform/pixels/screen.h"
#include "tools/indexed_png.h"

namespace {

// The emblem's square on the screen when it is drawn at the top-right corner.
constexpr int kLeft = 606, kTop = 1, kSide = 32;

// Drawing needs an open display but shows nothing: a backend that only says yes.
const platform::Backend& drawing_only() {
  static const platform::Backend table{
      [](std::string&) { return true; },
      [] {},
      [](const platform::Frame&) {},
      [](platform::EventQueue&, int) {},
      [] { return std::uint64_t{0}; },
      [](bool) {},
      [](int, int) {},
      [](int) {},
      [](const float*, std::size_t, int) {},
      [] { return false; },
      [](const char*) {},
      [] { return 60; }};
  return table;
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

const platform::Backend& platform::default_backend() { return drawing_only(); }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  grafica();
  grafica_palette(0, 0);
  stemma(639, 0);
  std::uint32_t argb[platform::kColours];
  platform::shown_colours(platform::screen(), argb);
  const std::vector<std::uint32_t> palette(argb, argb + platform::kColours);
  const auto& pixels = platform::screen().pixels;
  for (const int side : {192, 512}) {
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        icon[static_cast<std::size_t>(y) * side + x] =
            pixels[static_cast<std::size_t>(kTop + y * kSide / side) * platform::kScreenWidth + kLeft + x * kSide / side];
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(side) + ".png";
    if (!write(path, indexed_png(icon, side, side, palette))) {
      std::fprintf(stderr, "page_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  closegraph();
  return 0;
}
