// SPDX-License-Identifier: MIT
// The five languages: every text in code page 437 with a glyph in both fonts, every
// label inside its button and every prompt inside the input panel, and --lang auto.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/opzioni.h"
#include "app/testi.h"
#include "platform/pixels/cp437.h"
#include "platform/pixels/fonts.h"
#include "support/screen_check.h"
#include "support/session.h"

namespace {

const char* const codes[LINGUE] = {"it", "en", "es", "fr", "de"};

bool has_glyph(const std::uint8_t* rows, int height) {
  for (int i = 0; i < height; ++i)
    if (rows[i] != 0) return true;
  return false;
}

TEST(Languages, EveryTextIsPrintableCodePage437WithAGlyphInBothFonts) {
  for (int lang = 0; lang < LINGUE; ++lang) {
    for (int id = 0; id < T_QUANTI; ++id) {
      const std::string text = testo_di(lang, id);
      SCOPED_TRACE(std::string(codes[lang]) + ": " + platform::cp437_to_utf8(text));
      EXPECT_FALSE(text.empty());
      for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        const char32_t u = platform::cp437_to_unicode(byte);
        // No control byte, and none of the box and block characters that a UTF-8
        // sequence written into the table by mistake would show as.
        EXPECT_GE(u, U' ') << int(byte);
        EXPECT_FALSE(u >= 0x2500 && u <= 0x25FF) << int(byte);
        if (c == ' ') continue;
        EXPECT_TRUE(has_glyph(platform::kFont8x8[byte], 8)) << int(byte);
        EXPECT_TRUE(has_glyph(platform::kFont8x16[byte], 16)) << int(byte);
      }
    }
  }
}

TEST(Languages, LabelsFitTheirButtonsAndPromptsTheInputPanel) {
  struct Button { int x, y, lung, id; };
  const Button buttons[] = {
      {20, 40, 100, T_NUOVA_ONDA}, {20, 80, 120, T_DISEGNA_ONDA}, {470, 40, 125, T_CAMBIA_VALORI}};
  struct Prompt { int row, id; const char* answer; };
  const Prompt prompts[] = {{9, T_AMPIEZZA_1, "1"}, {10, T_PULSAZIONE_1, "2"}, {11, T_FASE_1, "3"},
                            {13, T_AMPIEZZA_2, "4"}, {14, T_PULSAZIONE_2, "5"}, {15, T_FASE_2, ""}};
  for (int lang = 0; lang < LINGUE; ++lang) {
    SCOPED_TRACE(codes[lang]);
    headless::Script user;
    user.wait(100).snapshot("main").click(60, 50).type("1\n2\n3\n4\n5\n").snapshot("prompts").type("6\n");
    click_close_box(user);
    ASSERT_EQ(run_program(user, {"--lang", codes[lang]}), 0);
    const auto& main = snapshot_named("main").pixels;
    for (const Button& b : buttons) {
      const char* label = testo_di(lang, b.id);
      SCOPED_TRACE(label);
      // The label's strokes are the button's only colour-4 pixels; all lie in its face.
      const int strokes = count_colour(main, b.x, b.y, b.x + b.lung, b.y + 20, 4);
      EXPECT_GT(strokes, 0);
      EXPECT_EQ(count_colour(main, b.x + 4, b.y + 4, b.x + b.lung - 4, b.y + 16, 4), strokes);
      EXPECT_LE(b.x + 7 + 8 * static_cast<int>(std::strlen(label)), b.x + b.lung - 4);
    }
    const auto& s = snapshot_named("prompts").pixels;
    for (const Prompt& p : prompts) {
      const std::string text = std::string(testo_di(lang, p.id)) + p.answer;
      SCOPED_TRACE(platform::cp437_to_utf8(text));
      const int length = static_cast<int>(text.size());
      EXPECT_EQ(text_at(s, 5, p.row, length), text);
      // The prompt and the cell after it, where the answer goes, lie inside the panel's
      // black interior (columns 23 to 297).
      const int prompt_cells = static_cast<int>(std::strlen(testo_di(lang, p.id)));
      EXPECT_LE(8 * (5 + prompt_cells) - 1, 297);
      EXPECT_EQ(count_colour(s, 8 * (4 + length), 16 * (p.row - 1), 297, 16 * p.row - 1, 15), 0);
    }
  }
}

TEST(Languages, AutoTakesTheSystemsLanguageWhenItIsOneOfTheFive) {
  struct Case { const char* lc_all; const char* lang; int expected; };
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", TEDESCO}, {nullptr, "fr_CA", FRANCESE}, {nullptr, "es", SPAGNOLO},
      {nullptr, "en_GB.UTF-8", INGLESE}, {nullptr, "pt_BR.UTF-8", ITALIANO}, {nullptr, "C.UTF-8", ITALIANO},
      {"en_US.UTF-8", "de_DE.UTF-8", INGLESE}, {"", "es_ES", SPAGNOLO}, {nullptr, nullptr, ITALIANO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lang ? c.lang : "-"));
    unsetenv("LC_MESSAGES");
    c.lc_all ? setenv("LC_ALL", c.lc_all, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    std::vector<char*> argv{const_cast<char*>("vertamo"), const_cast<char*>("--lang"), const_cast<char*>("auto")};
    std::string message;
    EXPECT_EQ(leggi_opzioni(3, argv.data(), message), -1) << message;
    EXPECT_EQ(lingua_scelta(), c.expected);
  }
  unsetenv("LC_ALL");
  unsetenv("LANG");
  scegli_lingua(ITALIANO);
}

}  // namespace
