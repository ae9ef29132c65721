// SPDX-License-Identifier: MIT
// Points handed over in batches: which offsets are set and counted, and in what order
// the three lists of a curve pass are set.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/pixels/point_batch.h"
#include "platform/pixels/screen.h"

namespace {

using platform::Rect;

int at(int x, int y) { return y * 640 + x; }

class PointBatch : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_screen(platform::screen()); }
  std::uint8_t pixel(int x, int y) const { return platform::screen().pixels[at(x, y)]; }
};

// Only offsets in the rows of the area are set and counted: not -1, not the least int,
// not the rows just above and below it, not beyond the screen.
TEST_F(PointBatch, OffsetsOutsideTheAreasRowsAreSkippedAndNotCounted) {
  const Rect rows{23, 117, 618, 202};
  const std::vector<int> offsets{at(30, 117), -1, INT_MIN, at(30, 116), at(30, 203), at(40, 202), 640 * 480, INT_MAX};
  const std::uint64_t before = platform::screen().generation;
  platform::put_offsets(offsets.data(), static_cast<int>(offsets.size()), 6, rows);
  EXPECT_EQ(platform::screen().generation - before, 2u);
  EXPECT_EQ(pixel(30, 117), 6);
  EXPECT_EQ(pixel(40, 202), 6);
  EXPECT_EQ(pixel(30, 116), 0);
  EXPECT_EQ(pixel(30, 203), 0);

  std::vector<std::uint8_t> clean(640 * 480, 3);
  platform::restore_offsets(offsets.data(), static_cast<int>(offsets.size()), clean.data(), rows);
  EXPECT_EQ(platform::screen().generation - before, 4u);
  EXPECT_EQ(pixel(30, 117), 3);
  EXPECT_EQ(pixel(40, 202), 3);
  EXPECT_EQ(pixel(30, 203), 0);
}

// One list set alone: in its rows, of every length (four points at a time and the rest),
// without a test; not known to be in its rows, tested as the plain call tests them.
TEST_F(PointBatch, OneListAloneSetsAndCountsItsPoints) {
  const Rect band{23, 217, 618, 302};
  std::mt19937 random(5);
  std::uniform_int_distribution<int> row(band.top, band.bottom), column(23, 618);
  for (const int count : {0, 1, 3, 4, 5, 255, 256}) {
    for (const bool in_rows : {true, false}) {
      std::vector<int> offsets;
      for (int i = 0; i < count; ++i) offsets.push_back(at(column(random), row(random)));
      if (!in_rows && count > 0) offsets[count / 2] = at(40, band.bottom + 1);
      std::vector<std::uint8_t> expected(640 * 480, 0);
      std::uint64_t expected_count = 0;
      for (const int o : offsets)
        if (o / 640 >= band.top && o / 640 <= band.bottom) expected[o] = 8, ++expected_count;
      platform::reset_screen(platform::screen());
      const std::uint64_t before = platform::screen().generation;
      platform::put_offsets(platform::PointList{offsets.data(), 8, band, in_rows}, count);
      EXPECT_EQ(platform::screen().generation - before, expected_count) << count << " points, in rows " << in_rows;
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), platform::screen().pixels.begin()))
          << count << " points, in rows " << in_rows;
    }
  }
}

// Three lists set point i of each in turn before point i + 1 of any: where they meet,
// the later in that order stays.
TEST_F(PointBatch, ThreeListsAreSetStepByStep) {
  const Rect all{0, 0, 639, 479};
  const int first[] = {at(1, 1), at(2, 2)};
  const int second[] = {at(1, 1), -1};
  const int third[] = {at(2, 2), at(3, 3)};
  const std::uint64_t before = platform::screen().generation;
  platform::put_offsets(platform::PointList{first, 6, all}, platform::PointList{second, 8, all},
                        platform::PointList{third, 10, all}, 2);
  EXPECT_EQ(pixel(1, 1), 8) << "the second list's point 0 after the first's";
  EXPECT_EQ(pixel(2, 2), 6) << "the first list's point 1 after the third's point 0";
  EXPECT_EQ(pixel(3, 3), 10);
  EXPECT_EQ(platform::screen().generation - before, 5u);
}

// Three lists in the curve pass's bands against a plain loop that sets each point in
// turn: lists whose points all lie in their rows (set without a test per point) and
// lists with one point just outside them, anywhere in a list of any length.
TEST_F(PointBatch, ThreeListsInTheirRowsMatchAPlainLoop) {
  const Rect bands[3] = {{23, 117, 618, 202}, {23, 217, 618, 302}, {23, 317, 618, 462}};
  const int colours[3] = {6, 8, 10};
  std::mt19937 random(23);
  for (const int count : {1, 2, 7, 8, 9, 63, 64, 65, 256}) {
    for (int outsider = -1; outsider < 3; ++outsider) {
      std::vector<int> lists[3];
      for (int b = 0; b < 3; ++b) {
        std::uniform_int_distribution<int> row(bands[b].top, bands[b].bottom), column(23, 618);
        for (int i = 0; i < count; ++i) lists[b].push_back(at(column(random), row(random)));
      }
      if (outsider >= 0) {
        const int i = std::uniform_int_distribution<int>(0, count - 1)(random);
        lists[outsider][i] = at(40, i % 2 ? bands[outsider].top - 1 : bands[outsider].bottom + 1);
      }
      std::vector<std::uint8_t> expected(640 * 480, 0);
      std::uint64_t expected_count = 0;
      for (int i = 0; i < count; ++i)
        for (int b = 0; b < 3; ++b) {
          const int y = lists[b][i] / 640;
          if (y < bands[b].top || y > bands[b].bottom) continue;
          expected[lists[b][i]] = static_cast<std::uint8_t>(colours[b]);
          ++expected_count;
        }
      platform::reset_screen(platform::screen());
      const std::uint64_t before = platform::screen().generation;
      platform::put_offsets(platform::PointList{lists[0].data(), colours[0], bands[0]},
                            platform::PointList{lists[1].data(), colours[1], bands[1]},
                            platform::PointList{lists[2].data(), colours[2], bands[2]}, count);
      EXPECT_EQ(platform::screen().generation - before, expected_count) << count << " points, outsider " << outsider;
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), platform::screen().pixels.begin())) << count << " points, outsider " << outsider;
    }
  }
}

}  // namespace
