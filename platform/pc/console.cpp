// SPDX-License-Identifier: MIT
#include "platform/pc/console.h"

#include <algorithm>
#include <deque>
#include <string>

#include "platform/core/activity.h"
#include "platform/core/command_keys.h"
#include "platform/core/system.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_reader.h"
#include "platform/pc/graphics.h"
#include "platform/pixels/cp437.h"
#include "platform/pixels/fonts.h"
#include "platform/pixels/raster.h"
#include "platform/pixels/screen.h"

namespace {

constexpr int kColumns = platform::kScreenWidth / 8;
constexpr int kRows = platform::kScreenHeight / 16;
// The caret blinks: shown, then hidden, this long each.
constexpr std::uint64_t kBlinkMs = 530;
// The longest line a user can type, far beyond any number; keys beyond it are dropped
// until Enter, so a flood of keys keeps the console's memory bounded.
constexpr std::size_t kMaxLineChars = std::size_t{1} << 17;

struct ConsoleState {
  int column = 1, row = 1;
  std::string input;        // lines handed over and not yet read, each ending in '\n'
  std::size_t input_at = 0;
  bool reading = false;     // a read waits for a line
  std::string typing;       // the line being typed
  int line_column = 1, line_row = 1;  // where its echo starts
  bool line_done = false;
  bool escape = false;
  std::uint64_t blink_start_ms = 0;  // the caret shows in the first half of each period
  std::deque<std::string> typed_ahead;  // lines for the next reads, without their '\n'
  std::string typing_ahead;             // typed after a line was done, not yet ended by Enter
  std::size_t ahead_chars = 0;          // characters in both, at most kMaxLineChars
  std::string written;                  // written since the cursor was last placed: the prompt of a read
};

ConsoleState console;
const platform::ReadListener* read_listener = nullptr;

void draw_cell(unsigned char byte) {
  const int x = 8 * (console.column - 1), y = 16 * (console.row - 1);
  platform::draw_glyph_cell(platform::screen().view(), x, y, platform::kFont8x16[byte], 16, platform::kConsoleColour,
                            platform::kConsoleBackground);
  platform::screen().touch(platform::Rect{x, y, x + 7, y + 15});
}

void advance() {
  if (++console.column > kColumns) {
    console.column = 1;
    console.row = std::min(console.row + 1, kRows);
  }
}

void retreat() {
  if (--console.column < 1) {
    console.column = console.row > 1 ? kColumns : 1;
    console.row = std::max(console.row - 1, 1);
  }
}

void put_char(unsigned char byte) {
  draw_cell(byte);
  advance();
}

// Keeps a typed character in the line and echoes it as `glyph`.
void type_char(char typed, unsigned char glyph) {
  if (console.typing.size() >= kMaxLineChars) return;
  console.typing.push_back(typed);
  put_char(glyph);
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

bool caret_shown_now() {
  return console.reading && (platform::now_ms() - console.blink_start_ms) / kBlinkMs % 2 == 0;
}

void new_line() {
  console.column = 1;
  console.row = std::min(console.row + 1, kRows);
}

// Keeps what is typed after a line is done and before the next read asks, for the
// reads that follow: lines ended by Enter and the start of the next. Up to the line
// limit in all; beyond it characters are dropped, and Enter still ends a line.
void take_ahead(const platform::Event& event) {
  const auto keep = [](char typed) {
    if (console.ahead_chars >= kMaxLineChars) return;
    console.typing_ahead.push_back(typed);
    ++console.ahead_chars;
  };
  if (event.type == platform::EventType::kText) {
    for (const char byte : platform::utf8_to_cp437(event.text)) keep(byte);
  } else if (event.key == platform::Key::kTab) {
    keep('\t');
  } else if (event.key == platform::Key::kBackspace) {
    if (console.typing_ahead.empty()) return;
    console.typing_ahead.pop_back();
    --console.ahead_chars;
  } else if (event.key == platform::Key::kEnter) {
    // A blank line is no answer, as when typed at a waiting read.
    if (!blank(console.typing_ahead)) console.typed_ahead.push_back(console.typing_ahead);
    else console.ahead_chars -= console.typing_ahead.size();
    console.typing_ahead.clear();
  }
}

// Echoes a kept line's characters as typing them would have.
void echo_ahead(const std::string& text) {
  for (const char byte : text) put_char(byte == '\t' ? ' ' : static_cast<unsigned char>(byte));
}

// Waits until the user has typed a line and pressed Enter; returns it with its '\n'.
// Without a screen there is no keyboard: the input has ended, and it returns nothing.
// Command keys pressed before or during the read are dropped: they belong to the menu.
std::string read_line() {
  if (!platform::graphics_active()) return {};
  platform::clear_command_keys();
  if (!console.typed_ahead.empty()) {
    std::string line = std::move(console.typed_ahead.front());
    console.typed_ahead.pop_front();
    console.ahead_chars -= line.size();
    echo_ahead(line);
    new_line();
    platform::invalidate_frame();
    return line + "\n";
  }
  if (read_listener) read_listener->asking(console.written);
  console.line_column = console.column;
  console.line_row = console.row;
  // The start of a line typed ahead is this line's start, to go on with.
  console.typing = std::move(console.typing_ahead);
  console.typing_ahead.clear();
  console.ahead_chars = 0;
  echo_ahead(console.typing);
  console.line_done = false;
  console.reading = true;
  console.blink_start_ms = platform::now_ms();
  platform::invalidate_frame();
  platform::set_activity(platform::Activity::kReading);
  while (!console.line_done) {
    const bool shown = caret_shown_now();
    // Sleeps until an event or the caret's next toggle, a millisecond past it so that a
    // timer that ends a little early does not wake the read twice for one toggle.
    const std::uint64_t to_toggle = kBlinkMs - (platform::now_ms() - console.blink_start_ms) % kBlinkMs;
    platform::service(static_cast<int>(to_toggle + 1));
    if (caret_shown_now() != shown) platform::invalidate_frame();
  }
  console.reading = false;
  platform::clear_command_keys();
  platform::set_activity(platform::Activity::kIdle);
  platform::invalidate_frame();
  platform::present_now();
  return console.typing + "\n";
}

}  // namespace

void gotoxy(int column, int row) {
  console.column = std::clamp(column, 1, kColumns);
  console.row = std::clamp(row, 1, kRows);
  console.written.clear();
}

void console_write(const char* text) {
  for (const char* c = text; *c; ++c) put_char(static_cast<unsigned char>(*c));
  console.written += text;
}

void console_write_number(double value) { console_write(platform::format_number(value).c_str()); }

void console_read_number(double& value) {
  for (;;) {
    const platform::NumberScan scan =
        platform::scan_number(console.input, console.input_at, platform::DecimalMark::kPointOrInnerComma);
    if (scan.outcome == platform::NumberScan::Outcome::kNeedMore) {
      console.input = read_line();
      console.input_at = 0;
      if (console.input.empty()) return;  // the input has ended
      continue;
    }
    platform::ReadAnswer answer;
    answer.prompt = console.written;
    if (scan.outcome == platform::NumberScan::Outcome::kNumber) {
      const std::size_t first = console.input.find_first_not_of(" \t\r\n\v\f", console.input_at);
      answer.typed = console.input.substr(first, scan.end - first);
      answer.number = true;
      value = scan.value;
      console.input_at = scan.end;
    } else {
      // Not a number: drop the rest of this line so that the next read asks afresh.
      const std::size_t line_end = console.input.find('\n', scan.end);
      answer.typed = console.input.substr(scan.end, line_end == std::string::npos ? line_end : line_end - scan.end);
      answer.out_of_range = scan.out_of_range;
      console.input_at = line_end == std::string::npos ? console.input.size() : line_end + 1;
    }
    answer.value = value;
    if (read_listener) read_listener->answered(answer);
    return;
  }
}

namespace platform {

void reset_console() {
  console = ConsoleState{};
  clear_command_keys();
}

void console_take(const Event& event) {
  if (event.type == EventType::kKey && event.key == Key::kEscape) {
    if (!console.reading) console.escape = true;
    return;
  }
  if (!console.reading) return;
  if (console.line_done) {
    take_ahead(event);
    return;
  }
  if (event.type == EventType::kText) {
    for (const char byte : utf8_to_cp437(event.text)) type_char(byte, static_cast<unsigned char>(byte));
  } else if (event.key == Key::kTab) {
    type_char('\t', ' ');
  } else if (event.key == Key::kBackspace) {
    if (console.typing.empty()) return;
    console.typing.pop_back();
    retreat();
    draw_cell(' ');
  } else if (event.key == Key::kEnter) {
    if (blank(console.typing)) {
      // No answer: the read goes on waiting where the line began.
      console.typing.clear();
      console.column = console.line_column;
      console.row = console.line_row;
    } else {
      new_line();
      console.line_done = true;
    }
  }
  console.blink_start_ms = now_ms();  // typing shows the caret at once
  invalidate_frame();
}

bool console_reading() { return console.reading; }

bool console_caret(int& x, int& y) {
  if (!caret_shown_now()) return false;
  x = 8 * (console.column - 1);
  y = 16 * (console.row - 1);
  return true;
}

void console_type_ahead(const std::string& line) {
  console.typed_ahead.push_back(line);
  console.ahead_chars += line.size();
}

void listen_to_reads(const ReadListener* listener) { read_listener = listener; }

bool take_escape() {
  const bool pressed = console.escape;
  console.escape = false;
  return pressed;
}

}  // namespace platform
