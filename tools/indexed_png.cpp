// SPDX-License-Identifier: MIT
#include "tools/indexed_png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>

namespace {

// Builds a PNG in memory: a signature, then header, palette, image data and end chunks, each
// framed by chunk with its length and CRC. Rows are first filtered so that a repeated row becomes
// zeros, then zlib_runs turns the result into a single deflate block. Its symbols pass through
// Bits, which packs them into the output vector, and an Adler-32 of the uncompressed rows closes
// the stream.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry and on return lets an earlier result be passed back as `crc` to continue
  // over more data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// Most significant byte first, the order PNG fields and the zlib checksum use.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Deflate's bit stream: values least significant bit first, Huffman codes most
// significant bit first.
class Bits {
 public:
  explicit Bits(std::vector<std::uint8_t>& out) : out_(out) {}
  void value(std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) bit((v >> i) & 1);
  }
  void code(std::uint32_t c, int length) {
    for (int i = length - 1; i >= 0; --i) bit((c >> i) & 1);
  }
  // Runs whenever a byte fills up, and once more at the end of the stream, where the unused high
  // bits of the last byte stay zero. With no bits pending it adds nothing.
  void flush() {
    if (used_) out_.push_back(current_);
    current_ = 0, used_ = 0;
  }

 private:
  void bit(std::uint32_t b) {
    current_ |= static_cast<std::uint8_t>(b << used_);
    if (++used_ == 8) flush();
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// The fixed code of a literal/length symbol (0-287).
void symbol(Bits& bits, int s) {
  if (s < 144) bits.code(0x30 + s, 8);
  else if (s < 256) bits.code(0x190 + (s - 144), 9);
  else if (s < 280) bits.code(s - 256, 7);
  else bits.code(0xC0 + (s - 280), 8);
}

// A copy of the previous byte `length` (3-258) times.
void repeat_previous(Bits& bits, int length) {
  // Shortest length for each symbol from 257 up, with `extra` giving how many bits hold the
  // remainder. Length 20 picks base 19 at index 12: symbol 269, then the value 1 in 2 bits.
  static const int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  int i = static_cast<int>(std::size(base)) - 1;
  while (base[i] > length) --i;
  symbol(bits, 257 + i);
  bits.value(static_cast<std::uint32_t>(length - base[i]), extra[i]);
  bits.code(0, 5);  // distance 1
}

std::vector<std::uint8_t> zlib_runs(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  Bits bits(out);
  bits.value(1, 1);  // the last block
  bits.value(1, 2);  // fixed codes
  for (std::size_t i = 0; i < data.size();) {
    std::size_t run = 1;
    while (i + run < data.size() && data[i + run] == data[i]) ++run;
    symbol(bits, data[i]);
    // The first byte goes out as a literal because a copy needs something before it. A run of 261
    // leaves 260: one copy of 258, then two literals, as a copy cannot be shorter than 3.
    std::size_t left = run - 1;
    while (left >= 3) {
      const int length = static_cast<int>(std::min<std::size_t>(left, 258));
      repeat_previous(bits, length);
      left -= static_cast<std::size_t>(length);
    }
    for (; left > 0; --left) symbol(bits, data[i]);
    i += run;
  }
  symbol(bits, 256);  // end of block
  bits.flush();
  put32(out, adler32(data));
  return out;
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& body) {
  put32(png, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  // The CRC covers the type and the body but not the length, hence `start` is taken after the
  // length is written.
  put32(png, crc32(png.data() + start, png.size() - start));
}

}  // namespace

// `indices` must hold at least width * height bytes; the size is not checked here.
std::vector<std::uint8_t> indexed_png(const std::vector<std::uint8_t>& indices, int width, int height,
                                      const std::vector<std::uint32_t>& palette) {
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  const std::uint8_t kind[] = {8, 3, 0, 0, 0};  // 8-bit palette indices
  header.insert(header.end(), std::begin(kind), std::end(kind));
  chunk(png, "IHDR", header);
  std::vector<std::uint8_t> colours;
  for (const std::uint32_t c : palette)
    for (const int shift : {16, 8, 0}) colours.push_back(static_cast<std::uint8_t>(c >> shift));
  chunk(png, "PLTE", colours);
  // Each row after the first that repeats the one above is stored as zero differences.
  std::vector<std::uint8_t> rows;
  const auto w = static_cast<std::size_t>(width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const std::uint8_t* row = indices.data() + y * w;
    const bool same = y > 0 && std::equal(row, row + w, row - w);
    // The filter byte that starts each row: 2 adds the row above to the stored bytes, 0 leaves
    // them as they are.
    rows.push_back(same ? 2 : 0);
    if (same) rows.insert(rows.end(), w, 0);
    else rows.insert(rows.end(), row, row + w);
  }
  chunk(png, "IDAT", zlib_runs(rows));
  chunk(png, "IEND", {});
  return png;
}
