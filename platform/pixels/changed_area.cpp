// SPDX-License-Identifier: MIT
#include "platform/pixels/changed_area.h"

namespace platform {
namespace {

// Keeps a short list of changed rectangles that do not touch: add drops what is already covered,
// joins what touches, and when the list is full joins the pair that grows least.
long long area(const Rect& r) { return static_cast<long long>(r.width()) * r.height(); }

Rect joined(Rect a, const Rect& b) {
  a.add(b);
  return a;
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Overlapping or side by side: best shown as one.
bool touching(const Rect& a, const Rect& b) {
  // Edges are inclusive, so a right edge of 9 touches a left edge of 10.
  return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 && b.top <= a.bottom + 1;
}

}  // namespace

Rect ChangedArea::bounds() const {
  Rect all;
  for (const Rect& r : *this) all.add(r);
  return all;
}

void ChangedArea::add(const Rect& r) {
  if (r.empty()) return;
  for (const Rect& held : *this)
    if (contains(held, r)) return;
  Rect next = r;
  // Joining may make the union touch another held rectangle: join until none does.
  for (int i = 0; i < count_;) {
    if (touching(rects_[i], next)) {
      next = joined(next, rects_[i]);
      remove(i);
      // The grown rectangle may touch ones already passed, and remove refilled slot i, so the scan
      // restarts.
      i = 0;
    } else {
      ++i;
    }
  }
  if (count_ < kMostRects) {
    rects_[count_++] = next;
    return;
  }
  int best = 0;
  long long best_growth = 0;
  for (int i = 0; i < count_; ++i) {
    const long long growth = area(joined(rects_[i], next)) - area(rects_[i]) - area(next);
    if (i == 0 || growth < best_growth) best = i, best_growth = growth;
  }
  next = joined(next, rects_[best]);
  remove(best);
  // The union may touch others, so it goes through add again, now with a slot free.
  add(next);
}

}  // namespace platform
