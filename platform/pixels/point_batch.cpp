// SPDX-License-Identifier: MIT
#include "platform/pixels/point_batch.h"

#include <algorithm>
#include <cstdint>

#include "platform/pixels/screen.h"

namespace platform {

namespace {

// The offsets of the rows of `within` on the screen: those from `first` on, `span` of
// them. Compared as unsigned numbers, an offset lies among them when offset - first <
// span.
struct RowOffsets {
  unsigned first, span;
  explicit RowOffsets(const Rect& within) {
    const Rect rows = Rect{0, within.top, kScreenWidth - 1, within.bottom}.clipped(Screen::kWhole);
    first = static_cast<unsigned>(rows.top) * kScreenWidth;
    span = static_cast<unsigned>(rows.height()) * kScreenWidth;
  }
  bool holds(int offset) const { return static_cast<unsigned>(offset) - first < span; }
  // Whether all of offsets[0] to offsets[count - 1] lie among them: one pass without
  // branches, which the compiler puts in vector lanes.
  bool hold_all(const int* offsets, int count) const {
    unsigned outside = 0;
    for (int i = 0; i < count; ++i) outside |= static_cast<unsigned>(offsets[i]) - first >= span;
    return outside == 0;
  }
};

}  // namespace

void put_offsets(const int* offsets, int count, int colour, const Rect& within) {
  Screen& s = screen();
  const RowOffsets rows(within);
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  std::uint64_t stored = 0;
  for (int i = 0; i < count; ++i) {
    if (!rows.holds(offsets[i])) continue;
    s.pixels[static_cast<unsigned>(offsets[i])] = index;
    ++stored;
  }
  if (stored) s.touch(within, stored);
}

void put_offsets(const PointList& list, int count) {
  if (!list.in_rows) {
    put_offsets(list.offsets, count, list.colour, list.within);
    return;
  }
  Screen& s = screen();
  std::uint8_t* const pixels = s.pixels.data();
  const int* const offsets = list.offsets;
  const auto index = static_cast<std::uint8_t>(list.colour & 0x0F);
  // Four stores a turn: a loop that takes a branch for each store waits on the branches.
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    pixels[static_cast<unsigned>(offsets[i])] = index;
    pixels[static_cast<unsigned>(offsets[i + 1])] = index;
    pixels[static_cast<unsigned>(offsets[i + 2])] = index;
    pixels[static_cast<unsigned>(offsets[i + 3])] = index;
  }
  for (; i < count; ++i) pixels[static_cast<unsigned>(offsets[i])] = index;
  if (count > 0) s.touch(list.within, static_cast<std::uint64_t>(count));
}

void put_offsets(const PointList& first, const PointList& second, const PointList& third, int count) {
  Screen& s = screen();
  std::uint8_t* const pixels = s.pixels.data();
  const RowOffsets rows1(first.within), rows2(second.within), rows3(third.within);
  const auto index1 = static_cast<std::uint8_t>(first.colour & 0x0F);
  const auto index2 = static_cast<std::uint8_t>(second.colour & 0x0F);
  const auto index3 = static_cast<std::uint8_t>(third.colour & 0x0F);
  // Locals, which the pixels' stores cannot change: no reloading after each of them.
  const int *const offsets1 = first.offsets, *const offsets2 = second.offsets, *const offsets3 = third.offsets;
  std::uint64_t stored1 = 0, stored2 = 0, stored3 = 0;
  // Most often every point lies in its rows: then no point needs a test of its own.
  if ((first.in_rows || rows1.hold_all(offsets1, count)) && (second.in_rows || rows2.hold_all(offsets2, count)) &&
      (third.in_rows || rows3.hold_all(offsets3, count))) {
    for (int i = 0; i < count; ++i) {
      pixels[static_cast<unsigned>(offsets1[i])] = index1;
      pixels[static_cast<unsigned>(offsets2[i])] = index2;
      pixels[static_cast<unsigned>(offsets3[i])] = index3;
    }
    stored1 = stored2 = stored3 = static_cast<std::uint64_t>(count);
  } else {
    for (int i = 0; i < count; ++i) {
      const int a = offsets1[i], b = offsets2[i], c = offsets3[i];
      if (rows1.holds(a)) pixels[static_cast<unsigned>(a)] = index1, ++stored1;
      if (rows2.holds(b)) pixels[static_cast<unsigned>(b)] = index2, ++stored2;
      if (rows3.holds(c)) pixels[static_cast<unsigned>(c)] = index3, ++stored3;
    }
  }
  if (stored1) s.touch(first.within, stored1);
  if (stored2) s.touch(second.within, stored2);
  if (stored3) s.touch(third.within, stored3);
}

void restore_offsets(const int* offsets, int count, const std::uint8_t* from, const Rect& within) {
  Screen& s = screen();
  const RowOffsets rows(within);
  std::uint64_t stored = 0;
  for (int i = 0; i < count; ++i) {
    if (!rows.holds(offsets[i])) continue;
    const auto offset = static_cast<unsigned>(offsets[i]);
    s.pixels[offset] = from[offset];
    ++stored;
  }
  if (stored) s.touch(within, stored);
}

void put_column(int column, int top, int bottom, int colour) {
  Screen& s = screen();
  const Rect area = Rect{column, std::min(top, bottom), column, std::max(top, bottom)}.clipped(Screen::kWhole);
  const auto index = static_cast<std::uint8_t>(colour & 0x0F);
  for (int y = area.top; y <= area.bottom && !area.empty(); ++y)
    s.pixels[static_cast<std::size_t>(y) * kScreenWidth + column] = index;
  s.touch(area);
}

}  // namespace platform
