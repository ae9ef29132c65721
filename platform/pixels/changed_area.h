// SPDX-License-Identifier: MIT
// The changed part of the screen as a few rectangles, so that drawing in places far
// apart (the bands and the equations, say) is shown without the untouched rows between.
#pragma once

#include <array>

#include "platform/pixels/rect.h"

namespace platform {

class ChangedArea {
 public:
  static constexpr int kMostRects = 6;

  ChangedArea() = default;
  ChangedArea(const Rect& r) { add(r); }  // NOLINT: a rectangle is an area

  bool empty() const { return count_ == 0; }
  const Rect* begin() const { return rects_.data(); }
  const Rect* end() const { return rects_.data() + count_; }
  int size() const { return count_; }
  // The one rectangle that holds the whole area.
  Rect bounds() const;

  // Takes `r` in: a rectangle that overlaps or borders one already held joins it; with
  // all places taken, it joins the one whose union with it adds the fewest pixels.
  void add(const Rect& r);
  void add(const ChangedArea& o) {
    for (const Rect& r : o) add(r);
  }

 private:
  void remove(int i) { rects_[i] = rects_[--count_]; }

  std::array<Rect, kMostRects> rects_{};
  int count_ = 0;
};

}  // namespace platform
