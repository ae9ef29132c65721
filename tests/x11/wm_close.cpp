// SPDX-License-Identifier: MIT
// Asks the window titled NAME to close, as a window manager's close button does: a
// WM_DELETE_WINDOW client message.
//   wm_close NAME
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Searches the window tree depth first from the root, testing each window's name before its
// children's, and main sends the close request to the first exact match. The exit status is 2 for
// bad usage or no display, 1 when no window matches, and 0 once the request is sent, whether or
// not the window then closes.
Window find(Display* d, Window w, const char* name) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title) {
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = find(d, children[i], name);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = argc == 2 ? XOpenDisplay(nullptr) : nullptr;
  if (!d) {
    std::fprintf(stderr, "usage: wm_close NAME (with DISPLAY set)\n");
    return 2;
  }
  const Window w = find(d, DefaultRootWindow(d), argv[1]);
  if (!w) return 1;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  // Closing the connection also flushes Xlib's output buffer, so the event reaches the server
  // without a separate XFlush.
  XCloseDisplay(d);
  return 0;
}
