// SPDX-License-Identifier: MIT
// An inclusive rectangle of screen pixels, and the union that tracks a changed area.
#pragma once

#include <algorithm>

namespace platform {

struct Rect {
  int left = 0, top = 0, right = -1, bottom = -1;  // empty: right < left

  bool empty() const { return right < left || bottom < top; }
  int width() const { return empty() ? 0 : right - left + 1; }
  int height() const { return empty() ? 0 : bottom - top + 1; }

  // Grows to hold `o` as well.
  void add(const Rect& o) {
    if (o.empty()) return;
    if (empty()) {
      *this = o;
      return;
    }
    left = std::min(left, o.left), top = std::min(top, o.top);
    right = std::max(right, o.right), bottom = std::max(bottom, o.bottom);
  }

  // The part of this rectangle inside `o`.
  Rect clipped(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.empty() ? Rect{} : r;
  }

  bool operator==(const Rect& o) const {
    return (empty() && o.empty()) ||
           (left == o.left && top == o.top && right == o.right && bottom == o.bottom);
  }
};

}  // namespace platform
