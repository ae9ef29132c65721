// SPDX-License-Identifier: MIT
// Points handed over in batches: which offsets are set and counted, and in what order
// the three lists of a curve pass are set.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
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

}  // namespace
