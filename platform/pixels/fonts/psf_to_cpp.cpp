// SPDX-License-Identifier: MIT
// Build-time tool: converts a PSF1 console font with a Unicode table (uncompressed;
// the build unpacks Debian's .psf.gz first) into a C++ source file holding one glyph
// per CP437 byte.
//
//   psf_to_cpp INPUT.psf OUTPUT.cpp SYMBOL
//
// Each byte's glyph is found through the font's Unicode table; a byte whose character
// the font lacks gets a blank glyph.
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/pixels/cp437.h"

namespace {

bool read_file(const char* path, std::vector<unsigned char>& data) {
  std::ifstream in(path, std::ios::binary);
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s INPUT.psf OUTPUT.cpp SYMBOL\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> psf;
  if (!read_file(argv[1], psf) || psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) {
    std::fprintf(stderr, "%s: not a PSF1 font\n", argv[1]);
    return 1;
  }
  const int mode = psf[2];
  const int height = psf[3];
  const int glyph_count = (mode & 0x01) ? 512 : 256;
  const std::size_t table_start = 4 + static_cast<std::size_t>(glyph_count) * height;
  if (!(mode & 0x02) || psf.size() < table_start) {
    std::fprintf(stderr, "%s: font has no Unicode table\n", argv[1]);
    return 1;
  }

  // Code point -> glyph, from the single code points of each glyph's entry
  // (the sequences after FFFEh are combining forms and are skipped).
  std::map<char32_t, int> glyph_of;
  std::size_t pos = table_start;
  for (int glyph = 0; glyph < glyph_count && pos + 1 < psf.size(); ++glyph) {
    bool in_sequences = false;
    while (pos + 1 < psf.size()) {
      const unsigned value = psf[pos] | (psf[pos + 1] << 8);
      pos += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequences = true;
      if (!in_sequences) glyph_of.emplace(static_cast<char32_t>(value), glyph);
    }
  }

  std::ofstream out(argv[2]);
  out << "// Generated at build time from " << argv[1] << " by psf_to_cpp. Do not edit.\n";
  out << "#include <cstdint>\n\nnamespace platform {\n\n";
  out << "extern const std::uint8_t " << argv[3] << "[256][" << height << "];\n";
  out << "const std::uint8_t " << argv[3] << "[256][" << height << "] = {\n";
  for (int b = 0; b < 256; ++b) {
    const char32_t c = platform::cp437_to_unicode(static_cast<std::uint8_t>(b));
    const auto found = glyph_of.find(c);
    out << "    {";
    for (int row = 0; row < height; ++row) {
      const unsigned bits =
          (c != 0 && found != glyph_of.end()) ? psf[4 + found->second * height + row] : 0;
      out << (row ? "," : "") << "0x" << std::hex << bits << std::dec;
    }
    out << "},\n";
  }
  out << "};\n\n}  // namespace platform\n";
  return out ? 0 : 1;
}
