// SPDX-License-Identifier: MIT
// Panels, buttons, the window frame and the emblem, pixel by pixel.
#include <gtest/gtest.h>

#include "graphics/elementi.h"
#include "graphics/grafica.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

class Elements : public ::testing::Test {
 protected:
  void SetUp() override { start_graphics(); }
  void TearDown() override { closegraph(); }
  // The fill colour now in force, found by filling one pixel with it.
  static int fill_colour() {
    const int keep = getpixel(639, 479);
    bar(639, 479, 639, 479);
    const int fill = getpixel(639, 479);
    putpixel(639, 479, keep);
    return fill;
  }
};

TEST_F(Elements, RaisedButtonBevelBorderFaceAndLabel) {
  const int x = 100, y = 200, lung = 100;
  opzione(x, y, lung, "NUOVA ONDA", 0);
  EXPECT_EQ(getpixel(x + 1, y + 1), 3);
  EXPECT_EQ(getpixel(x + lung - 1, y + 1), 1);
  EXPECT_EQ(getpixel(x + 1, y + 19), 1);
  EXPECT_EQ(getpixel(x + lung - 1, y + 19), 1);
  EXPECT_EQ(getpixel(x, y), 0);
  EXPECT_EQ(getpixel(x + lung, y + 20), 0);
  EXPECT_EQ(getpixel(x + 4, y + 4), 2);
  // "N" of the 8 x 8 font has its left stroke in the cell's first column.
  EXPECT_EQ(getpixel(x + 7, y + 7), 4);
  EXPECT_EQ(count_colour(current_indices(), x + 7, y + 7, x + 7 + 79, y + 14, 4) > 100, true);
  EXPECT_EQ(count_colour(current_indices(), x + 7 + 80, y + 7, x + lung - 4, y + 14, 4), 0);
}

TEST_F(Elements, PressedButtonIsTheSameForAnyNonZeroLight) {
  opzione(100, 200, 120, "DISEGNA ONDA", 1);
  const auto pressed = current_indices();
  EXPECT_EQ(getpixel(101, 201), 1);
  EXPECT_EQ(getpixel(219, 219), 3);
  EXPECT_EQ(getpixel(107, 207), 6);
  setfillstyle(1, 0);
  bar(0, 0, 639, 479);
  opzione(100, 200, 120, "DISEGNA ONDA", -1);
  EXPECT_TRUE(same_screen(pressed, current_indices(), "pressed-button"));
}

TEST_F(Elements, ColourAndFillLeftBehind) {
  struct Case { const char* name; void (*draw)(); int colour, fill; };
  const Case cases[] = {
      {"opzione", [] { opzione(10, 10, 100, "X", 0); }, 13, 2},
      {"finestra", [] { finestra(0, 0, 639, 479, 200, "VERTAMO"); }, 13, 2},
      {"barra", [] { barra(10, 10, 100, 100); }, 4, 0},
      {"stemma", [] { stemma(639, 0); }, 8, 7},
  };
  for (const Case& c : cases) {
    setcolor(13);
    setfillstyle(1, 11);
    c.draw();
    EXPECT_EQ(getcolor(), c.colour) << c.name;
    EXPECT_EQ(fill_colour(), c.fill) << c.name;
  }
}

TEST_F(Elements, PanelOverTextAndCurvesLeavesOnlyFillAndOutlines) {
  setcolor(6);
  outtextxy(30, 30, "TESTO");
  line(20, 20, 120, 90);
  barra(20, 20, 120, 90);
  EXPECT_EQ(count_colour(current_indices(), 23, 23, 117, 87, 0), 95 * 65);
  EXPECT_EQ(count_colour(current_indices(), 20, 20, 120, 90, 6), 0);
  EXPECT_EQ(getpixel(20, 20), 2);
  EXPECT_EQ(getpixel(21, 89), 3);
  EXPECT_EQ(getpixel(118, 22), 4);
}

TEST_F(Elements, MainWindowFrameLines) {
  finestra(0, 0, 639, 479, 200, "VERTAMO");
  for (int v : {0, 3, 636, 639}) EXPECT_EQ(getpixel(v, 240), 0) << v;
  for (int v : {0, 3, 476, 479}) EXPECT_EQ(getpixel(320, v), 0) << v;
  for (int v : {1, 2, 637, 638}) EXPECT_EQ(getpixel(v, 240), 15) << v;
  for (int v : {1, 2, 477, 478}) EXPECT_EQ(getpixel(320, v), 15) << v;
  EXPECT_EQ(count_colour(current_indices(), 4, 19, 635, 19, 0), 632);
  EXPECT_EQ(count_colour(current_indices(), 4, 20, 635, 475, 1), 632 * 456);
  EXPECT_EQ(getpixel(19, 4), 9);
  EXPECT_EQ(getpixel(635, 18), 9);
  // Close box: light top and left, dark bottom and right with the dark corners.
  EXPECT_EQ(getpixel(4, 4), 3);
  EXPECT_EQ(getpixel(5, 5), 3);
  for (const auto& [x, y] : {std::pair{18, 4}, {4, 18}, {17, 5}, {5, 17}, {18, 18}, {17, 17}})
    EXPECT_EQ(getpixel(x, y), 1) << x << "," << y;
  EXPECT_EQ(count_colour(current_indices(), 6, 6, 16, 16, 2), 121);
  // The title starts at (218, 8) and reaches no further up or left.
  EXPECT_EQ(count_colour(current_indices(), 218, 8, 218 + 7 * 8 - 1, 15, 4) > 50, true);
  EXPECT_EQ(count_colour(current_indices(), 19, 4, 217, 18, 4), 0);
  EXPECT_EQ(count_colour(current_indices(), 218, 4, 635, 7, 4), 0);
}

TEST_F(Elements, EmptyTitleDrawsNoTextAndALongOneIsNotCut) {
  finestra(0, 0, 639, 479, 200, "");
  EXPECT_EQ(count_colour(current_indices(), 19, 4, 635, 18, 9), 617 * 15);
  finestra(0, 0, 639, 479, 560, "LUNGHISSIMO");
  EXPECT_GT(count_colour(current_indices(), 636, 8, 639, 15, 4), 0);
}

TEST_F(Elements, EmblemAtZeroZeroIsTheBottomRightEmblem) {
  stemma(0, 0);
  const auto at_zero = current_indices();
  bar(0, 0, 639, 479);
  setfillstyle(1, 0);
  bar(0, 0, 639, 479);
  stemma(640, 450);
  EXPECT_TRUE(same_screen(at_zero, current_indices(), "emblem-zero"));
  EXPECT_EQ(getpixel(623, 479), 8);  // the lowest row of the badge
}

TEST_F(Elements, EmblemWithOneZeroCoordinateDrawsAtThePointGiven) {
  stemma(0, 5);  // centre (-17, 22): wholly off the screen, nothing moves it
  EXPECT_EQ(count_colour(current_indices(), 0, 0, 639, 479, 0), 640 * 480);
  stemma(5, 0);  // centre (-12, 17): only the ring's right end shows, at x = 0
  EXPECT_EQ(getpixel(0, 17), 8);
  EXPECT_EQ(count_colour(current_indices(), 1, 0, 639, 479, 0), 639 * 480);
}

TEST_F(Elements, EmblemRingsFigureAndFills) {
  stemma(639, 0);
  EXPECT_EQ(getpixel(634, 17), 8);  // outer ring, right end
  EXPECT_EQ(getpixel(610, 17), 8);
  EXPECT_EQ(getpixel(622, 5), 8);
  EXPECT_EQ(getpixel(622, 29), 8);
  EXPECT_EQ(getpixel(633, 17), 7);  // dark-green ring
  EXPECT_EQ(getpixel(622, 17), 8);  // the vertical stroke through the centre
  EXPECT_EQ(getpixel(621, 14), 7);  // first filled region, at its seed
  EXPECT_EQ(getpixel(628, 14), 7);  // second filled region
  EXPECT_EQ(getpixel(616, 14), 0);  // black disc left of the figure
  EXPECT_EQ(getpixel(625, 20), 0);  // between the two regions
}

TEST_F(Elements, EmblemFillsDoNotDependOnTheBackground) {
  setfillstyle(1, 1);
  bar(600, 0, 639, 40);
  stemma(639, 0);
  auto on_grey = current_indices();
  setfillstyle(1, 12);
  bar(600, 0, 639, 40);
  stemma(639, 0);
  auto on_yellow = current_indices();
  for (int y = 0; y <= 40; ++y)
    for (int x = 600; x <= 639; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
      const bool background = on_grey[i] == 1 && on_yellow[i] == 12;
      if (!background) {
        ASSERT_EQ(on_grey[i], on_yellow[i]) << x << "," << y;
        ASSERT_LE((x - 622) * (x - 622) + (y - 17) * (y - 17), 13 * 13) << x << "," << y;
      }
    }
}

}  // namespace
