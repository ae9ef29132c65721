// SPDX-License-Identifier: MIT
// The projector palette: contrast ratios (WCAG relative luminance) computed from the
// colours it loads, F2 and --palette switching it, and the screen's pixels unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstdint>
#include <vector>

#include "app/opzioni.h"
#include "app/proiettore.h"
#include "graphics/grafica.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/screen.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// Relative luminance of a 6-bit colour as the display shows it (each component
// widened to 8 bits as the program shows it).
double luminance(const platform::Rgb6& c) {
  auto linear = [](int six) {
    const double v = ((six << 2) | (six >> 4)) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(const platform::Rgb6& a, const platform::Rgb6& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

platform::Rgb6 shown(int index) {
  const auto& s = platform::screen();
  return s.registers[s.palette[index]];
}

class Projector : public ::testing::Test {
 protected:
  void TearDown() override {
    closegraph();
    proiettore_azzera();
  }
};

TEST_F(Projector, CurvesStandOutOnBlackAndFromTheirDimmedColours) {
  start_graphics();
  const platform::Rgb6 black = shown(0);
  // Bright and dimmed: wave 1, wave 2, the sum.
  const int curves[3][2] = {{6, 5}, {8, 7}, {10, 9}};
  // The default palette fails the projector's targets (bright blue 2.44:1 on black).
  EXPECT_LT(contrast(shown(10), black), 4.5);
  std::array<platform::Rgb6, platform::kColours> normale;
  for (int j = 0; j < platform::kColours; ++j) normale[j] = shown(j);

  usa_proiettore(1);
  for (const auto& c : curves) {
    SCOPED_TRACE(c[0]);
    EXPECT_GE(contrast(shown(c[0]), black), 4.5) << "bright on black";
    EXPECT_GE(contrast(shown(c[1]), black), 3.0) << "dimmed on black";
    EXPECT_GE(contrast(shown(c[0]), shown(c[1])), 3.0) << "bright from dimmed";
  }
  // Frames, panels, buttons and texts keep their colours; the title's white stays
  // readable on the title bar, which is the dimmed sum's colour.
  for (const int j : {0, 1, 2, 3, 4, 15}) EXPECT_EQ(shown(j), normale[j]) << j;
  EXPECT_GE(contrast(shown(4), shown(9)), 4.5);
  usa_proiettore(0);
  for (int j = 0; j < platform::kColours; ++j) EXPECT_EQ(shown(j), normale[j]) << j;
}

// The ratios as the README gives them, to its two decimals (the title's to one): the
// default palette's blue sum, the projector's three curves, the title on its bar.
TEST_F(Projector, TheContrastRatiosOfTheReadme) {
  start_graphics();
  const platform::Rgb6 black = shown(0);
  auto two = [](double ratio) { return std::round(ratio * 100) / 100; };
  auto one = [](double ratio) { return std::round(ratio * 10) / 10; };
  EXPECT_EQ(two(contrast(shown(10), black)), 2.44) << "bright blue on black";
  EXPECT_EQ(two(contrast(shown(9), black)), 1.52) << "dimmed blue on black";
  EXPECT_EQ(two(contrast(shown(10), shown(9))), 1.61) << "bright against dimmed blue";
  EXPECT_EQ(one(contrast(shown(4), shown(9))), 13.8) << "the title on its bar";
  usa_proiettore(1);
  const struct { int bright, dimmed; double on_black, dimmed_on_black, apart; } curves[] = {
      {6, 5, 10.94, 3.23, 3.39}, {8, 7, 15.30, 3.73, 4.10}, {10, 9, 13.30, 3.41, 3.90}};
  for (const auto& c : curves) {
    SCOPED_TRACE(c.bright);
    EXPECT_EQ(two(contrast(shown(c.bright), black)), c.on_black);
    EXPECT_EQ(two(contrast(shown(c.dimmed), black)), c.dimmed_on_black);
    EXPECT_EQ(two(contrast(shown(c.bright), shown(c.dimmed))), c.apart);
  }
  EXPECT_EQ(one(contrast(shown(4), shown(9))), 6.2) << "the title on its bar";
}

TEST_F(Projector, F2SwitchesAtAnyMomentAndThePixelsStayTheSame) {
  headless::Script user;
  user.wait(100).click(60, 50).type("30 2 0 25 3 0\n").click(80, 90).wait(100).snapshot("normale");
  user.key(platform::Key::kF2).wait(100).snapshot("proiettore");
  user.click(60, 50).type("1 ").key(platform::Key::kF2).wait(50).type("2 3 4 5 6\n").wait(100);
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  EXPECT_TRUE(same_screen(snapshot_named("normale").pixels, snapshot_named("proiettore").pixels, "projector-f2"));
  EXPECT_EQ(proiettore_in_uso(), 0) << "F2 during an entry switched back";
}

TEST_F(Projector, TheOptionStartsWithItAndAWrongNameIsRefused) {
  headless::Script user;
  user.wait(100).snapshot("main");
  click_close_box(user);
  ASSERT_EQ(run_program(user, {"--palette", "proiettore", "--values", "30,2,0,25,3,0", "--draw"}), 0);
  EXPECT_EQ(proiettore_in_uso(), 1);
  const auto frame = headless::last_frame();
  ASSERT_EQ(frame.size(), 640u * 480u);
  // Every point of the sum shows the projector's bright blue (40, 52, 63).
  const std::vector<std::uint8_t> pixels = snapshot_named("main").pixels;
  int sum_points = 0;
  for (int i = 0; i < 640 * 480; ++i) {
    if (pixels[i] != 10) continue;
    ++sum_points;
    EXPECT_EQ(frame[i], 0xFFA2D3FFu) << i;
  }
  EXPECT_GT(sum_points, 100);
  proiettore_azzera();

  std::string message;
  std::vector<char*> argv{const_cast<char*>("vertamo"), const_cast<char*>("--palette"), const_cast<char*>("x")};
  EXPECT_EQ(leggi_opzioni(3, argv.data(), message), 2);
  EXPECT_EQ(message, "--palette: unknown palette \"x\" (normale or proiettore)");
}

}  // namespace
