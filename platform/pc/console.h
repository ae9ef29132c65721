// SPDX-License-Identifier: MIT
// The text console on the graphics screen: a text cursor on 1-based cells of 8 x 16
// pixels (80 columns by 30 rows), text and numbers written there in the 8 x 16 VGA
// font, and numbers read from the keyboard with echo, a line at a time.
//
// Characters are drawn in colour 15 on a cell background of colour 0, so they read
// well on the black panels. Writing past column 80 goes on at column 1 of the next row;
// past the last row it stays on the last row.
#pragma once

#include <string>

#include "platform/core/events.h"

// Puts the text cursor on cell (column, row); values outside the screen are clamped.
void gotoxy(int column, int row);

// Writes code page 437 text at the cursor and leaves the cursor after it.
void console_write(const char* text);

// Writes `value` in the number format at the cursor.
void console_write_number(double value);

// Reads the next number of the keyboard input into `value`. Typing is echoed at the
// cursor, Backspace edits the line, Enter hands it over; numbers left on a line are
// taken by the next reads without waiting. When the text there is no number, `value`
// keeps its value and the rest of that line is discarded, so the next read asks anew.
void console_read_number(double& value);

namespace platform {

constexpr int kConsoleColour = 15;
constexpr int kConsoleBackground = 0;

// Clears the cursor, the input and any pending key.
void reset_console();

// Takes a keyboard event from the core: typed text, Tab, Backspace and Enter while a
// read waits, Esc always. Typing is kept up to a line limit and dropped beyond it. Tab
// is white space, echoed as one blank cell. Enter on a line of nothing but white space
// is no answer: the read goes on waiting with the cursor back where the line began.
// What comes after the Enter that ends a read's line, before the read has returned
// (keys typed or pasted at once), is kept for the next reads, up to the line limit in
// all: each line is echoed as the read that takes it begins, as if typed there.
void console_take(const Event& event);

// Whether a read is under way: the keys typed now are the console's, also those that
// come after its line is done.
bool console_reading();

// True, with the caret's top-left pixel, while a read waits for the keyboard and the
// blinking caret is in its shown half.
bool console_caret(int& x, int& y);

// True once after Esc was pressed outside a read.
bool take_escape();

// What a read took, for a listener: the text written since the cursor was last placed
// (the prompt), the text typed for this read, and whether it was a number.
struct ReadAnswer {
  std::string prompt;  // code page 437
  std::string typed;   // the number as typed; else the rest of its line, which is dropped
  bool number = false;
  bool out_of_range = false;  // not a number only because it is beyond a double's range
  double value = 0;           // the variable after the read
};

struct ReadListener {
  void (*asking)(const std::string& prompt);  // a read waits for the keyboard after `prompt`
  void (*answered)(const ReadAnswer& answer);  // after each read that found a line
};

// Who hears of reads: at most one, or none (nullptr). The listener must outlive its use.
void listen_to_reads(const ReadListener* listener);

// Keeps `line` for a later read, which takes it as if the user typed it there: echoed
// at the cursor and ended with Enter, without waiting for the keyboard. Lines are
// taken in order, one per line the reads ask for.
void console_type_ahead(const std::string& line);

}  // namespace platform
