// SPDX-License-Identifier: MIT
// Graphics start-up state and the three palettes.
#include <gtest/gtest.h>

#include "graphics/grafica.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/screen.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// Follows a colour index to what the screen shows: the index picks a palette entry, the entry
// picks a register of three 6-bit components, and shown_colour widens those to 32 bits. Each
// Palettes test starts a headless session, runs grafica() and then loads colours with
// grafica_palette(). Palette and registers belong to one shared screen, so tests copy it to
// compare before and after.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Lets a failed comparison print the components as readable numbers.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// The 6-bit colour that colour index `index` shows through its entry and register.
Rgb shown(int index) {
  // Two lookups, since index and register number may differ: after setpalette(6, 10), index 6
  // shows register 10.
  const auto& s = platform::screen();
  const platform::Rgb6 c = s.registers[s.palette[index]];
  return {c.red, c.green, c.blue};
}

class Palettes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session has to be running before grafica() opens graphics in it.
    headless::start(headless::Script{});
    grafica();
  }
  void TearDown() override { closegraph(); }
};

TEST_F(Palettes, StartUpLeavesABlackScreenColour15AndSolidFill15) {
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(count_colour(current_indices(), 0, 0, 639, 479, 0), 640 * 480);
  EXPECT_EQ(getcolor(), 15);
  // No fill style is set first, so this one-pixel bar shows the start-up fill colour.
  bar(0, 0, 0, 0);
  EXPECT_EQ(getpixel(0, 0), 15);
}

TEST_F(Palettes, DefaultPaletteGivesEveryIndexItsColour) {
  grafica_palette(0, 0);
  const Rgb expected[16] = {{0, 0, 0},   {20, 20, 20}, {30, 30, 30}, {42, 42, 42}, {63, 63, 63}, {40, 0, 0},
                            {63, 0, 0},  {0, 40, 0},   {0, 63, 0},   {0, 0, 40},   {0, 0, 63},   {40, 40, 0},
                            {63, 63, 0}, {40, 0, 40},  {63, 0, 63},  {48, 48, 48}};
  for (int j = 0; j < 16; ++j) {
    EXPECT_EQ(shown(j), expected[j]) << "index " << j;
    EXPECT_EQ(platform::screen().palette[j], j);
  }
  const auto once = platform::screen();
  grafica_palette(0, 0);
  EXPECT_EQ(platform::screen().registers == once.registers && platform::screen().palette == once.palette, true);
}

TEST_F(Palettes, GreyRampMakesAnEmptyScreenVeryDarkGrey) {
  grafica_palette(0, 4);
  EXPECT_EQ(shown(0), (Rgb{3, 3, 3}));
  EXPECT_EQ(shown(7), (Rgb{31, 31, 31}));
  EXPECT_EQ(shown(15), (Rgb{63, 63, 63}));
  // Each grey is 4 * index + 3, so index 0 has 3, which widens to 12, or 0x0C, in each component.
  EXPECT_EQ(platform::shown_colour(platform::screen(), 0), 0xFF0C0C0Cu);
}

TEST_F(Palettes, RedToGreenRampLeavesEntry0AsItWas) {
  struct Case { int before_iniz, before_fin; Rgb entry0; };
  // Two different starting palettes show that entry 0 is kept, not set to a fixed colour: black
  // stays black and the grey 3 stays 3.
  for (const Case c : {Case{0, 0, {0, 0, 0}}, Case{0, 4, {3, 3, 3}}}) {
    grafica_palette(c.before_iniz, c.before_fin);
    grafica_palette(6, 8);
    EXPECT_EQ(shown(0), c.entry0);
    EXPECT_EQ(shown(1), (Rgb{59, 7, 0}));
    EXPECT_EQ(shown(8), (Rgb{31, 35, 0}));
    EXPECT_EQ(shown(15), (Rgb{3, 63, 0}));
    // Red falls as 63 - 4 * j while green rises as 4 * j + 3, so their sum is 66 at each step.
    for (int j = 1; j < 16; ++j) EXPECT_EQ(shown(j).r + shown(j).g, 66);
  }
}

TEST_F(Palettes, OtherPairsChangeNoColourAndNoMapping) {
  grafica_palette(0, 0);
  setpalette(3, 12);  // a mapping no palette would make, so a reload would show
  const auto before = platform::screen();
  // Includes accepted pairs turned round, (4, 0) and (8, 6), and mixtures of two, (0, 8) and (6,
  // 4), so both numbers must be checked together.
  for (const auto& pair : {std::pair{4, 0}, {0, 8}, {6, 4}, {0, 1}, {8, 6}}) {
    grafica_palette(pair.first, pair.second);
    EXPECT_TRUE(platform::screen().registers == before.registers) << pair.first << "," << pair.second;
    EXPECT_TRUE(platform::screen().palette == before.palette) << pair.first << "," << pair.second;
  }
}

TEST_F(Palettes, AChangeRecoloursWhatIsAlreadyDrawn) {
  grafica_palette(0, 0);
  putpixel(5, 5, 6);
  EXPECT_EQ(platform::shown_colour(platform::screen(), getpixel(5, 5)), 0xFFFF0000u);
  setrgbpalette(6, 0, 63, 0);
  EXPECT_EQ(platform::shown_colour(platform::screen(), getpixel(5, 5)), 0xFF00FF00u);
  // Points entry 6 at register 10, which is blue, and leaves the green in register 6 alone. The
  // stored pixel is still 6 after both changes.
  setpalette(6, 10);
  EXPECT_EQ(platform::shown_colour(platform::screen(), getpixel(5, 5)), 0xFF0000FFu);
  EXPECT_EQ(getpixel(5, 5), 6);
}

TEST(SixBitComponents, SpanTheFullEightBitRange) {
  EXPECT_EQ(platform::expand6(0), 0);
  EXPECT_EQ(platform::expand6(63), 255);
  EXPECT_EQ(platform::expand6(32), 130);
  // Strictly rising, so no two 6-bit levels merge into one shade.
  for (int v = 1; v < 64; ++v) EXPECT_GT(platform::expand6(v), platform::expand6(v - 1));
}

}  // namespace
