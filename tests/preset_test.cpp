// SPDX-License-Identifier: MIT
// Starting from given values: the options make the same screen, pixel for pixel, as
// the same steps made with the mouse and the keyboard; --lang en fits its texts.
#include <gtest/gtest.h>

#include <cstring>

#include "app/onde.h"
#include "app/opzioni.h"
#include "app/testi.h"
#include "graphics/elementi.h"
#include "graphics/grafica.h"
#include "platform/pc/graphics.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

// Checks what the command line does to the program, by running it with options and comparing the
// result with a run steered by mouse and keyboard. Scripts play the user, run_program returns the
// exit status, and named snapshots and the wave globals are read once the run is over. Malformed
// options go straight to leggi_opzioni, without a run. The English tests look for each label and
// prompt in the pixels, and the chosen language outlives a run, so their fixture sets Italian
// again.
struct Preset {
  const char* name;
  std::vector<std::string> options;
  const char* typed_entry;   // typed after NUOVA ONDA
  bool draw;                 // then DISEGNA ONDA
  std::vector<const char*> typed_changes;  // each typed after CAMBIA VALORI, then DISEGNA ONDA
  // The waves expected at the end and those they replaced. With a single set of values the
  // previous ones are six zeros; after two changes they are those of the first change, not of the
  // entry.
  std::vector<double> values, previous;
};

TEST(Presets, OptionsGiveTheScreenOfTheSameStepsByMouseAndKeyboard) {
  const Preset presets[] = {
      {"values", {"--values", "1,4.4,0,1,4.5,0"}, "1\n4.4\n0\n1\n4.5\n0\n", false, {},
       {1, 4.4, 0, 1, 4.5, 0}, {0, 0, 0, 0, 0, 0}},
      {"draw", {"--values", " 30, 2,0,25,3,-5 ", "--draw"}, "30\n2\n0\n25\n3\n-5\n", true, {},
       {30, 2, 0, 25, 3, -5}, {0, 0, 0, 0, 0, 0}},
      {"then", {"--values=30,2,0,25,3,0", "--draw", "--then=38,3,5,25,4,0"}, "30\n2\n0\n25\n3\n0\n", true,
       {"38\n3\n5\n25\n4\n0\n"}, {38, 3, 5, 25, 4, 0}, {30, 2, 0, 25, 3, 0}},
      // Each --then in order, as a change of values and a plot.
      {"then twice", {"--values", "30,2,0,25,3,0", "--draw", "--then", "38,3,5,25,4,0", "--then", "10,1,0,40,2,0"},
       "30\n2\n0\n25\n3\n0\n", true, {"38\n3\n5\n25\n4\n0\n", "10\n1\n0\n40\n2\n0\n"},
       {10, 1, 0, 40, 2, 0}, {38, 3, 5, 25, 4, 0}},
      // Answers longer than the value panel run on beside it, as typed answers do.
      {"then without draw", {"--values", "123456.75,1e1,0,10,1,0", "--then", "-1.5e-3,2,2,10,2,0"},
       "123456.75\n1e1\n0\n10\n1\n0\n", false, {"-1.5e-3\n2\n2\n10\n2\n0\n"}, {-1.5e-3, 2, 2, 10, 2, 0},
       {123456.75, 10, 0, 10, 1, 0}},
  };
  for (const Preset& p : presets) {
    SCOPED_TRACE(p.name);
    headless::Script by_hand;
    // The clicks must fall inside the buttons: (60, 50) is in NUOVA ONDA at 20..120 by 40..60,
    // (80, 90) in DISEGNA ONDA at 20..140 by 80..100, and (530, 50) in CAMBIA VALORI at 470..595
    // by 40..60.
    by_hand.wait(100).click(60, 50).type(p.typed_entry);
    if (p.draw) by_hand.click(80, 90);
    // A change is plotted even when the preset has no draw, because --then stands for a change of
    // values and a plot together.
    for (const char* typed : p.typed_changes) by_hand.click(530, 50).type(typed).click(80, 90);
    by_hand.wait(100).snapshot("end");
    click_close_box(by_hand);
    ASSERT_EQ(run_program(by_hand), 0);
    // Copied, not referenced, because the second run takes a snapshot under the same name.
    const std::vector<std::uint8_t> expected = snapshot_named("end").pixels;

    // This user only waits and closes the window, so whatever is on the screen came from the
    // options.
    headless::Script idle;
    idle.wait(100).snapshot("end");
    click_close_box(idle);
    ASSERT_EQ(run_program(idle, p.options), 0);
    EXPECT_TRUE(same_screen(expected, snapshot_named("end").pixels, std::string("preset-") + p.name));
    EXPECT_TRUE(snapshot_named("end").cursor_visible);
    EXPECT_EQ(waves(), p.values);
    EXPECT_EQ(previous_waves(), p.previous);
    EXPECT_EQ(canc_old, 0) << "every change was plotted";
  }
}

TEST(Presets, TheProgramGoesOnAfterThemAsAfterTheSameSteps) {
  headless::Script user;
  user.wait(100).click(530, 50).type("5 6 7 8 9 10\n");
  click_close_box(user);
  // Without --draw the given values are entered but not plotted. The typed change then moves them
  // to the previous values and leaves canc_old at 1, since no plot has followed to clear it.
  ASSERT_EQ(run_program(user, {"--values", "1,2,3,4,5,6"}), 0);
  EXPECT_EQ(waves(), (std::vector<double>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(previous_waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(canc_old, 1);
}

TEST(Options, MalformedListsAndWrongOptionsNameWhatIsWrong) {
  struct Case { std::vector<const char*> args; int status; const char* message; };
  // Status 2 goes with an error message, 0 with text to print and nothing more to do, and -1 with
  // an empty message when the options are accepted. The limits are tried on both sides: --measure
  // takes 618, the last column of a curve, and refuses 619 and 22.
  const Case cases[] = {
      {{"--values", "1,2,3,4,5"}, 2, "--values: expected 6 numbers A1,P1,F1,A2,P2,F2 separated by commas, got 5"},
      {{"--values", "1,2,3,4,5,6,7"}, 2, "--values: expected 6 numbers A1,P1,F1,A2,P2,F2 separated by commas, got 7"},
      {{"--values", "abc,2,3,4,5,6"}, 2, "--values: field 1 (A1) is not a number: \"abc\""},
      {{"--values", "1,,2,3,4,5"}, 2, "--values: field 2 (P1) is empty"},
      {{"--values", "1,2,3,4,5,6", "--then", "1,2,3,4,5 6,7"}, 2, "--then: field 5 (P2) is not a number: \"5 6\""},
      {{"--values", "1,2,3,4,5,6", "--then", "1,2,3,4,2e,6"}, 2, "--then: field 5 (P2) is not a number: \"2e\""},
      {{"--values", "1,2,3,1e999,5,6"}, 2, "--values: field 4 (A2) is out of range: \"1e999\""},
      {{"--values", "1e400,2,3,4,5,6"}, 2, "--values: field 1 (A1) is out of range: \"1e400\""},
      {{"--values"}, 2, "--values needs a value"},
      {{"--draw"}, 2, "--draw needs --values"},
      {{"--then", "1,2,3,4,5,6"}, 2, "--then needs --values"},
      {{"--change", "1,2,3,4,5,6", "--then", "1,2,3,4,5,6"}, 2, "--change needs --values"},
      {{"--values", "1,2,3,4,5,6", "--change", "1,2"}, 2,
       "--change: expected 6 numbers A1,P1,F1,A2,P2,F2 separated by commas, got 2"},
      {{"--sum"}, 2, "--sum needs --values"},
      {{"--lang", "pt"}, 2, "--lang: unknown language \"pt\" (it, en, es, fr, de or auto)"},
      {{"--scale", "2"}, 2, "--scale needs --render"},
      {{"--render", "x.png", "--scale", "0"}, 2, "--scale: \"0\" is not a whole number from 1 to 8"},
      {{"--render", "x.png", "--scale", "2.5"}, 2, "--scale: \"2.5\" is not a whole number from 1 to 8"},
      {{"--render", "x.png", "--scale", "9"}, 2, "--scale: \"9\" is not a whole number from 1 to 8"},
      {{"--values", "1,2,3,4,5,6", "--measure", "22"}, 2, "--measure: \"22\" is not a screen column from 23 to 618"},
      {{"--values", "1,2,3,4,5,6", "--measure", "619"}, 2, "--measure: \"619\" is not a screen column from 23 to 618"},
      {{"--values", "1,2,3,4,5,6", "--measure", "618"}, -1, ""},
      {{"--measure", "300"}, 2, "--measure needs --values"},
      {{"--values", " 30 , 2 ,0,25,3,5"}, -1, ""},  // spaces around a number
      {{"--draw=1"}, 2, "--draw takes no value"},
      // Every plot ends within about a second, so a picture may plot any sum.
      {{"--render", "x.png", "--values", "1,1,0,1,1,0", "--then", "1,5e14,0,1,5e14,0"}, -1, ""},
      {{"--colour"}, 2, "unknown option \"--colour\" (see --help)"},
      {{"onde"}, 2, "unexpected argument \"onde\" (see --help)"},
      {{"--version"}, 0, "vertamo " VERTAMO_VERSION "\n"},
  };
  for (const Case& c : cases) {
    // The first element stands for the program's name, as in main, so the options under test start
    // at index 1.
    std::vector<char*> argv{const_cast<char*>("vertamo")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string message;
    EXPECT_EQ(leggi_opzioni(static_cast<int>(argv.size()), argv.data(), message), c.status) << c.message;
    EXPECT_EQ(message, c.message);
  }
}

// The English screens: every label inside its button, every prompt inside its panel,
// cell by cell.
class English : public ::testing::Test {
 protected:
  void TearDown() override { scegli_lingua(ITALIANO); }
};

TEST_F(English, LabelsFitTheirButtons) {
  headless::Script user;
  user.wait(100).snapshot("main");
  click_close_box(user);
  ASSERT_EQ(run_program(user, {"--lang", "en"}), 0);
  const std::vector<std::uint8_t> main = snapshot_named("main").pixels;
  struct Button { int x, y, lung; const char* label; };
  for (const Button b : {Button{20, 40, 100, "NEW WAVES"}, Button{20, 80, 120, "DRAW WAVES"},
                         Button{470, 40, 125, "CHANGE VALUES"}}) {
    SCOPED_TRACE(b.label);
    // The label's strokes are the button's only colour-4 pixels; all lie in its face.
    const int strokes = count_colour(main, b.x, b.y, b.x + b.lung, b.y + 20, 4);
    // Without this check a missing label would pass the next comparison as 0 == 0.
    EXPECT_GT(strokes, 0);
    EXPECT_EQ(count_colour(main, b.x + 4, b.y + 4, b.x + b.lung - 4, b.y + 16, 4), strokes);
    // A label starts 7 pixels inside its button and takes 8 per character: CHANGE VALUES ends at
    // 470 + 7 + 13 * 8 = 581, within the limit of 591.
    EXPECT_LE(b.x + 7 + 8 * static_cast<int>(std::strlen(b.label)), b.x + b.lung - 4);
  }
  // The screen is the main screen drawn with the English labels.
  headless::start(headless::Script{});
  grafica();
  grafica_palette(0, 0);
  finestra(0, 0, 639, 479, 200, "VERTAMO");
  stemma(639, 0);
  opzione(20, 40, 100, "NEW WAVES", 0);
  opzione(20, 80, 120, "DRAW WAVES", 0);
  opzione(470, 40, 125, "CHANGE VALUES", 0);
  barra(470, 70, 620, 100);
  barra(180, 40, 450, 100);
  EXPECT_TRUE(same_screen(current_indices(), main, "english-main"));
  // The fixture's TearDown only resets the language, so this session has to be closed here.
  closegraph();
}

TEST_F(English, PromptsFitTheInputPanel) {
  headless::Script user;
  // The snapshot comes after five answers, so the sixth prompt is seen still waiting; the last
  // answer then lets the entry finish.
  user.wait(100).click(60, 50).type("1\n2\n3\n4\n5\n").snapshot("prompts").type("6\n");
  click_close_box(user);
  ASSERT_EQ(run_program(user, {"--lang", "en"}), 0);
  EXPECT_EQ(waves(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  const auto& s = snapshot_named("prompts").pixels;
  struct Prompt { int row; const char* text; };
  for (const Prompt p : {Prompt{9, "Amplitude of wave 1: 1"}, Prompt{10, "Angular frequency of wave 1: 2"},
                         Prompt{11, "Phase of wave 1: 3"}, Prompt{13, "Amplitude of wave 2: 4"},
                         Prompt{14, "Angular frequency of wave 2: 5"}, Prompt{15, "Phase of wave 2: "}}) {
    SCOPED_TRACE(p.text);
    const int length = static_cast<int>(std::strlen(p.text));
    // Text positions count from 1 in cells of 8 by 16 pixels, so row 9 covers pixel rows 128 to
    // 143. The longest prompt with its answer has 30 characters, and the cell after it ends at 8 *
    // 35 - 1 = 279.
    EXPECT_EQ(text_at(s, 5, p.row, length), p.text);
    // Its last cell, and the cell after it where the answer goes, lie inside the
    // panel's black interior (columns 23 to 297).
    EXPECT_LE(8 * (5 + length) - 1, 297);
    EXPECT_EQ(count_colour(s, 8 * (4 + length), 16 * (p.row - 1), 297, 16 * p.row - 1, 15), 0)
        << "nothing after the text";
  }
}

TEST_F(English, ItalianIsTheDefaultWhateverTheLocale) {
  // LC_ALL takes precedence over LANG, so both are set to English to leave no doubt about the
  // locale the program sees.
  setenv("LANG", "en_GB.UTF-8", 1);
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  headless::Script user;
  user.wait(100).click(60, 50).snapshot("prompt").type("1 2 3 4 5 6\n");
  click_close_box(user);
  ASSERT_EQ(run_program(user), 0);
  // The environment belongs to the whole test process, so LC_ALL is removed as soon as the run is
  // over.
  unsetenv("LC_ALL");
  EXPECT_EQ(text_at(snapshot_named("prompt").pixels, 5, 9, 24), "Ampiezza della 1\xF8 onda: ");
  EXPECT_STREQ(testo(T_CAMBIA_VALORI), "CAMBIA VALORI");
}

}  // namespace
