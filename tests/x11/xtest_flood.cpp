// SPDX-License-Identifier: MIT
// Sends a flood of pointer motions through the XTest extension, as fast as the X
// server takes them, back and forth inside a rectangle of the root window.
//   xtest_flood LEFT TOP WIDTH HEIGHT COUNT
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: xtest_flood LEFT TOP WIDTH HEIGHT COUNT\n");
    return 2;
  }
  const int left = std::atoi(argv[1]), top = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  const long count = std::atol(argv[5]);
  Display* d = XOpenDisplay(nullptr);
  int event_base, error_base, major, minor;
  if (!d || width <= 0 || height <= 0 || !XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    std::fprintf(stderr, "xtest_flood: no display with XTest\n");
    return 1;
  }
  for (long i = 0; i < count; ++i) {
    XTestFakeMotionEvent(d, -1, left + static_cast<int>(i % width), top + static_cast<int>((i / width) % height),
                         CurrentTime);
    if (i % 1000 == 999) XSync(d, False);  // as fast as the server takes them, no faster
  }
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
