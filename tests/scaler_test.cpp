// SPDX-License-Identifier: MIT
// Placing and scaling the screen in windows of any size, and pointer positions back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <random>
#include <vector>

#include "platform/pixels/scaler.h"

namespace {

using platform::Placement;
using platform::ScaleMode;
using platform::Tap;

}  // namespace

namespace platform {
void PrintTo(const Placement& p, std::ostream* os) { *os << p.width << "x" << p.height << "@" << p.x << "," << p.y; }
}  // namespace platform

namespace {

TEST(Place, FillKeepsTheShapeAndCentres) {
  const struct {
    int window_w, window_h;
    Placement fill, whole;
  } kCases[] = {
      {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},
      {1280, 900, {40, 0, 1200, 900}, {320, 210, 640, 480}},
      {1366, 768, {171, 0, 1024, 768}, {363, 144, 640, 480}},
      {1024, 768, {0, 0, 1024, 768}, {192, 144, 640, 480}},
      {800, 600, {0, 0, 800, 600}, {80, 60, 640, 480}},
      {500, 400, {0, 12, 500, 375}, {0, 12, 500, 375}},
      {320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}},
      {480, 800, {0, 220, 480, 360}, {0, 220, 480, 360}},
      {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::place(c.window_w, c.window_h, ScaleMode::kFill), c.fill) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(platform::place(c.window_w, c.window_h, ScaleMode::kWhole), c.whole) << c.window_w << "x" << c.window_h;
  }
}

TEST(AxisTaps, FourPixelsShownAsSix) {
  // Output pixels 1 and 4 straddle a source edge at their middles; the rest are whole.
  const std::vector<Tap> taps = platform::axis_taps(4, 6);
  const int from[] = {0, 0, 1, 2, 2, 3}, weight[] = {0, 128, 0, 0, 128, 0};
  ASSERT_EQ(taps.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(taps[i].from, from[i]) << i;
    EXPECT_EQ(taps[i].weight, weight[i]) << i;
  }
}

TEST(AxisTaps, WholeScalesAreNearestNeighbour) {
  for (const int scale : {1, 2, 3, 5}) {
    const std::vector<Tap> taps = platform::axis_taps(7, 7 * scale);
    for (int i = 0; i < 7 * scale; ++i) {
      EXPECT_EQ(taps[i].from, i / scale) << scale << " " << i;
      EXPECT_EQ(taps[i].weight, 0) << scale << " " << i;
    }
  }
}

// Every source pixel gets as much of the output as the scale gives it (to the rounding
// of the weights), so none is lost and none drawn wider than its neighbours; every
// output pixel reads one pixel or two adjacent ones.
TEST(AxisTaps, EverySourcePixelKeepsItsShareAtAnyUpscale) {
  const struct {
    int source, output;
  } kCases[] = {{4, 6}, {640, 960}, {640, 1024}, {480, 768}, {640, 1200}, {480, 900}, {640, 1440}, {480, 1080},
                {640, 641}, {480, 959}};
  for (const auto& c : kCases) {
    const std::vector<Tap> taps = platform::axis_taps(c.source, c.output);
    std::vector<int> share(c.source, 0);
    int previous = 0;
    for (const Tap& t : taps) {
      ASSERT_GE(t.from, previous);
      ASSERT_GE(t.weight, 0);
      ASSERT_LT(t.weight, 256);
      ASSERT_LT(t.from + (t.weight > 0 ? 1 : 0), c.source);
      share[t.from] += 256 - t.weight;
      if (t.weight > 0) share[t.from + 1] += t.weight;
      previous = t.from;
    }
    const double expected = 256.0 * c.output / c.source;
    for (int j = 0; j < c.source; ++j)
      ASSERT_NEAR(share[j], expected, 2.0) << c.source << "->" << c.output << " pixel " << j;
  }
}

TEST(AxisTaps, BelowOneReadsNeighboursOnly) {
  const std::vector<Tap> taps = platform::axis_taps(640, 320);
  for (int i = 0; i < 320; ++i) {
    EXPECT_EQ(taps[i].from, 2 * i) << i;  // the middle of pixels 2i and 2i + 1
    EXPECT_EQ(taps[i].weight, 128) << i;
  }
}

// A window pixel reaches the program as the screen pixel it mostly shows, and the
// middle of each screen pixel maps back to it.
TEST(PointerMapping, ExactAtOddScalesAndClampedInTheBars) {
  for (const Placement& p : {platform::place(1366, 768, ScaleMode::kFill), platform::place(1280, 900, ScaleMode::kFill),
                             platform::place(1920, 1080, ScaleMode::kFill), platform::place(1000, 750, ScaleMode::kFill),
                             platform::place(1366, 768, ScaleMode::kWhole)}) {
    const std::vector<Tap> columns = platform::axis_taps(640, p.width), rows = platform::axis_taps(480, p.height);
    for (int wx = p.x; wx < p.x + p.width; ++wx) {
      int sx, sy;
      platform::window_to_screen(p, wx, p.y, sx, sy);
      const Tap& t = columns[wx - p.x];
      if (t.weight != 128) {
        ASSERT_EQ(sx, t.weight > 128 ? t.from + 1 : t.from) << p.width << " at " << wx;
      }
    }
    for (int wy = p.y; wy < p.y + p.height; ++wy) {
      int sx, sy;
      platform::window_to_screen(p, p.x, wy, sx, sy);
      const Tap& t = rows[wy - p.y];
      if (t.weight != 128) {
        ASSERT_EQ(sy, t.weight > 128 ? t.from + 1 : t.from) << p.height << " at " << wy;
      }
    }
    for (int s = 0; s < 640; ++s) {
      int wx, wy, sx, sy;
      platform::screen_to_window(p, s, s * 3 / 4, wx, wy);
      platform::window_to_screen(p, wx, wy, sx, sy);
      ASSERT_EQ(sx, s) << p.width;
      ASSERT_EQ(sy, s * 3 / 4) << p.height;
    }
    const struct {
      int wx, wy, sx, sy;
    } kBars[] = {{p.x - 1, p.y - 1, 0, 0},
                 {-5000, 5000, 0, 479},
                 {p.x + p.width, p.y + p.height, 639, 479},
                 {p.x + p.width + 300, -1, 639, 0}};
    for (const auto& b : kBars) {
      int sx, sy;
      platform::window_to_screen(p, b.wx, b.wy, sx, sy);
      EXPECT_EQ(sx, b.sx) << p.width << " at " << b.wx;
      EXPECT_EQ(sy, b.sy) << p.height << " at " << b.wy;
    }
  }
}

// Only window pixels of the picture itself are on it: the bars on every side, however
// thin, and everything outside the window are not.
TEST(PointerMapping, OnlyThePicturesOwnPixelsAreOnIt) {
  for (const Placement& p : {platform::place(1600, 500, ScaleMode::kFill), platform::place(800, 1000, ScaleMode::kFill),
                             platform::place(1956, 747, ScaleMode::kWhole), platform::place(1280, 1024, ScaleMode::kFill),
                             platform::place(1366, 768, ScaleMode::kFill), platform::place(641, 481, ScaleMode::kFill)}) {
    const int left = p.x, top = p.y, right = p.x + p.width - 1, bottom = p.y + p.height - 1;
    const struct {
      int wx, wy;
      bool on;
    } kPoints[] = {{left, top, true},          {right, bottom, true},      {left, bottom, true},
                   {right, top, true},         {left - 1, top, false},     {left, top - 1, false},
                   {right + 1, bottom, false}, {right, bottom + 1, false}, {left - 1, top - 1, false},
                   {-1, -1, false},            {-5000, 5000, false}};
    for (const auto& point : kPoints) {
      int sx = -1, sy = -1;
      EXPECT_EQ(platform::window_to_screen(p, point.wx, point.wy, sx, sy), point.on)
          << p.x << "," << p.y << " " << p.width << "x" << p.height << " at " << point.wx << "," << point.wy;
      EXPECT_TRUE(sx >= 0 && sx < 640 && sy >= 0 && sy < 480);
    }
  }
}

// Random window sizes, from a few pixels to beyond 4K, in both modes: the picture sits
// centred in the window at 4:3, and every window pixel of a row and a column through it,
// and random points anywhere, maps to a screen pixel, on the picture exactly where the
// picture is, to the source pixel with the larger share of it (beside the picture, of
// its nearest edge).
TEST(PointerMapping, EveryWindowPixelMapsOnThePictureOrOutsideItAtAnySize) {
  std::mt19937 random(4321);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 400; ++round) {
    const int w = round % 4 == 0 ? pick(1, 700) : pick(1, 4200), h = round % 4 == 1 ? pick(1, 500) : pick(1, 3000);
    const ScaleMode mode = round % 2 ? ScaleMode::kWhole : ScaleMode::kFill;
    const Placement p = platform::place(w, h, mode);
    SCOPED_TRACE(::testing::PrintToString(p) + " in " + std::to_string(w) + "x" + std::to_string(h));
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= w && p.y + p.height <= h);
    ASSERT_LE(std::abs((w - p.x - p.width) - p.x), 1);
    ASSERT_LE(std::abs((h - p.y - p.height) - p.y), 1);
    ASSERT_LT(std::abs(p.width * 3 - p.height * 4), 4);
    const int whole = std::min(w / 640, h / 480);
    if (mode == ScaleMode::kWhole && whole >= 1) ASSERT_EQ(p.width, 640 * whole);
    else ASSERT_TRUE(p.width == w || p.height == h);
    if (p.width == 0 || p.height == 0) continue;
    const std::vector<Tap> columns = platform::axis_taps(640, p.width), rows = platform::axis_taps(480, p.height);
    // The screen pixel of a window position along one axis: the picture's tap there, or
    // beside the picture the tap of its nearest edge.
    auto check = [&](int position, int start, const std::vector<Tap>& taps, int mapped) {
      const int offset = std::clamp(position - start, 0, static_cast<int>(taps.size()) - 1);
      const Tap& t = taps[offset];
      if (t.weight == 0 || t.weight == 128) ASSERT_TRUE(mapped == t.from || (t.weight && mapped == t.from + 1)) << position;
      else ASSERT_EQ(mapped, t.weight > 128 ? t.from + 1 : t.from) << position;
    };
    const int row = pick(0, h - 1), column = pick(0, w - 1);
    int sx, sy;
    for (int x = -2; x < w + 2; ++x) {
      const bool on = platform::window_to_screen(p, x, row, sx, sy);
      ASSERT_EQ(on, x >= p.x && x < p.x + p.width && row >= p.y && row < p.y + p.height) << x << "," << row;
      check(x, p.x, columns, sx);
    }
    for (int y = -2; y < h + 2; ++y) {
      const bool on = platform::window_to_screen(p, column, y, sx, sy);
      ASSERT_EQ(on, column >= p.x && column < p.x + p.width && y >= p.y && y < p.y + p.height) << column << "," << y;
      check(y, p.y, rows, sy);
    }
    for (int k = 0; k < 200; ++k) {
      const int x = pick(-100000, 100000), y = pick(-100000, 100000);
      const bool on = platform::window_to_screen(p, x, y, sx, sy);
      ASSERT_EQ(on, x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height) << x << "," << y;
      check(x, p.x, columns, sx);
      check(y, p.y, rows, sy);
    }
    // Shown at 1x or more, every screen pixel is on the picture and comes back whole.
    if (p.width < 640) continue;
    for (int s = 0; s < 640; ++s) {
      int x, y;
      platform::screen_to_window(p, s, s * 479 / 639, x, y);
      ASSERT_TRUE(platform::window_to_screen(p, x, y, sx, sy));
      ASSERT_EQ(sx, s);
      ASSERT_EQ(sy, s * 479 / 639);
    }
  }
}

class ScalerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_screen(screen);
    frame.screen = &screen;
    for (int i = 0; i < platform::kColours; ++i) colours[i] = 0xFF000000u | (0x111111u * static_cast<unsigned>(i));
  }

  std::vector<std::uint32_t> scale_whole(int w, int h) {
    platform::Scaler scaler;
    scaler.resize(w, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    scaler.scale(frame, colours, platform::Screen::kWhole, out.data(), w);
    return out;
  }

  platform::Screen screen;
  platform::Frame frame;
  std::uint32_t colours[platform::kColours];
};

TEST_F(ScalerTest, WholeScaleRepeatsEachPixel) {
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  const std::vector<std::uint32_t> out = scale_whole(1920, 1440);
  for (int y = 0; y < 1440; ++y)
    for (int x = 0; x < 1920; ++x)
      ASSERT_EQ(out[y * 1920 + x], colours[screen.pixels[(y / 3) * 640 + x / 3]]) << x << "," << y;
}

// Single white pixels on black at 1.5x: each shows as at least one mostly white output
// pixel right where it is, and nothing mostly white appears anywhere else.
TEST_F(ScalerTest, OneAndAHalfLosesNoPixelAndSmearsNone) {
  for (int y = 1; y < 480; y += 7)
    for (int x = 2; x < 640; x += 5) screen.pixels[y * 640 + x] = 15;
  const std::vector<std::uint32_t> out = scale_whole(960, 720);
  const Placement p{0, 0, 960, 720};
  auto bright = [&](int x, int y) { return (out[y * 960 + x] & 0xFF) >= 0x80; };
  for (int y = 1; y < 480; y += 7)
    for (int x = 2; x < 640; x += 5) {
      int wx, wy;
      platform::screen_to_window(p, x, y, wx, wy);
      EXPECT_TRUE(bright(wx, wy)) << x << "," << y;
    }
  for (int wy = 0; wy < 720; ++wy)
    for (int wx = 0; wx < 960; ++wx) {
      const std::uint32_t v = out[wy * 960 + wx], c = v & 0xFF;
      ASSERT_EQ(v, 0xFF000000u | c * 0x010101u) << "a mix of black and white only, at " << wx << "," << wy;
      if (c < 0x80) continue;
      int sx, sy;
      platform::window_to_screen(p, wx, wy, sx, sy);
      ASSERT_EQ(screen.pixels[sy * 640 + sx], 15) << wx << "," << wy;
    }
}

// Scaling only a changed area (with the caret) leaves the picture as a whole rescale.
TEST_F(ScalerTest, ChangedAreaMatchesAWholeRescale) {
  for (const auto& size : {std::pair{1440, 1080}, std::pair{1024, 768}, std::pair{500, 375}, std::pair{1280, 960}}) {
    const int w = size.first, h = size.second;
    platform::reset_screen(screen);
    frame.caret = false;
    platform::Scaler scaler;
    scaler.resize(w, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    scaler.scale(frame, colours, platform::Screen::kWhole, out.data(), w);
    const platform::Rect changed{101, 37, 213, 98};
    for (int y = changed.top; y <= changed.bottom; ++y)
      for (int x = changed.left; x <= changed.right; ++x) screen.pixels[y * 640 + x] = static_cast<std::uint8_t>(1 + (x ^ y) % 15);
    frame.caret = true;
    frame.caret_x = 8 * 20, frame.caret_y = 16 * 4;
    platform::Rect area = changed;
    area.add(platform::caret_area(frame.caret_x, frame.caret_y));
    const platform::Rect written = scaler.scale(frame, colours, area, out.data(), w);
    EXPECT_LT(written.width() * written.height(), w * h / 4) << w;
    EXPECT_EQ(out, scale_whole(w, h)) << w << "x" << h;
  }
}

}  // namespace

namespace {

// Every output pixel as the taps define it, one pixel at a time: across from the two
// source columns, then down from the two rows so made, each byte as a + (b - a) w / 128.
std::vector<std::uint32_t> reference(const platform::Frame& f, const std::uint32_t colours[], int w, int h) {
  std::vector<std::uint32_t> source(640 * 480);
  platform::convert_area(f, colours, platform::Screen::kWhole, source.data(), 640);
  auto mix = [](std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
      out |= static_cast<std::uint32_t>(x + (((y - x) * (weight >> 1)) >> 7)) << shift;
    }
    return out;
  };
  const std::vector<Tap> columns = platform::axis_taps(640, w), rows = platform::axis_taps(480, h);
  auto across = [&](int row, int x) {
    const Tap& c = columns[x];
    const std::uint32_t a = source[row * 640 + c.from];
    return c.weight ? mix(a, source[row * 640 + c.from + 1], c.weight) : a;
  };
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Tap& r = rows[y];
      const std::uint32_t a = across(r.from, x);
      out[y * w + x] = r.weight ? mix(a, across(r.from + 1, x), r.weight) : a;
    }
  return out;
}

// Runs of one colour, lone pixels and repeated rows, as the program's screens have, and
// the caret: every fast path against the plain definition.
TEST_F(ScalerTest, EveryPathGivesThePixelsTheTapsDefine) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int run = (x / (3 + y % 7) + y / 5) % 16;
      screen.pixels[y * 640 + x] = static_cast<std::uint8_t>((x * 31 + y * 17) % 23 == 0 ? 15 - run : run);
    }
  frame.caret = true;
  frame.caret_x = 8 * 33, frame.caret_y = 16 * 11;
  for (const auto& size : {std::pair{1440, 1080}, std::pair{1024, 768}, std::pair{1280, 960}, std::pair{500, 375},
                           std::pair{2880, 2160}, std::pair{641, 481}}) {
    EXPECT_EQ(scale_whole(size.first, size.second), reference(frame, colours, size.first, size.second))
        << size.first << "x" << size.second;
  }
}

// The blends on vector registers against the same one pixel at a time, over random
// screens (noise, runs, lone pixels), sizes from below 1x to beyond 4x and changed
// areas: the same pixels, and both as the taps define them.
TEST_F(ScalerTest, VectorBlendsGiveThePixelsOfTheScalarOnes) {
  std::mt19937 random(1234);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 24; ++round) {
    const int kind = round % 3, run = pick(1, 12);
    for (int i = 0; i < 640 * 480; ++i) {
      const int x = i % 640;
      screen.pixels[i] = static_cast<std::uint8_t>(kind == 0 ? pick(0, 15) : kind == 1 ? (x / run + i / 640 / run) % 16
                                                                            : (pick(0, 50) == 0 ? 15 : 1));
    }
    frame.caret = round % 2 == 0;
    frame.caret_x = 8 * pick(0, 79), frame.caret_y = 16 * pick(0, 29);
    const int w = round < 3 ? 1440 : pick(300, 2900), h = round < 3 ? 1080 : pick(220, 2200);
    platform::Scaler vector, scalar;
    vector.resize(w, h);
    scalar.resize(w, h);
    scalar.use_vector_blend(false);
    ASSERT_FALSE(scalar.vector_blend());
    std::vector<std::uint32_t> a(static_cast<std::size_t>(w) * h), b(a.size());
    vector.scale(frame, colours, platform::Screen::kWhole, a.data(), w);
    scalar.scale(frame, colours, platform::Screen::kWhole, b.data(), w);
    ASSERT_EQ(a, b) << w << "x" << h << ", screen kind " << kind;
    if (round < 6) {
      EXPECT_EQ(a, reference(frame, colours, w, h)) << w << "x" << h;
    }
    for (int k = 0; k < 4; ++k) {
      const int left = pick(0, 639), top = pick(0, 479);
      const platform::Rect area{left, top, pick(left, 639), pick(top, 479)};
      for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) screen.pixels[y * 640 + x] = static_cast<std::uint8_t>(pick(0, 15));
      vector.scale(frame, colours, area, a.data(), w);
      scalar.scale(frame, colours, area, b.data(), w);
      ASSERT_EQ(a, b) << w << "x" << h << ", area " << area.left << "," << area.top << " to " << area.right << ","
                      << area.bottom;
    }
  }
}

}  // namespace
