// SPDX-License-Identifier: MIT
#include "platform/pc/terminal.h"

#include <termios.h>
#include <unistd.h>

// Reads one byte from the terminal with line buffering and echo off, then restores the saved
// settings.
int getch() {
  if (!isatty(STDIN_FILENO)) return -1;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With these two values read blocks until one byte arrives.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char key = 0;
  const ssize_t n = read(STDIN_FILENO, &key, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return n == 1 ? key : -1;
}
