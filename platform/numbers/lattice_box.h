// SPDX-License-Identifier: MIT
// Where two rotations of the circle land together in a box: the k in [0, count) for which
// both u0 + k * a and v0 + k * b (in turns, modulo one turn) fall in their arcs.
//
// Such k are the points of the lattice {(k, k a - i, k b - j)} of Z x R^2 inside a box of
// sides count, and the two arc widths: scaled to a unit cube, a basis of the lattice
// reduced by the LLL algorithm has short, nearly orthogonal vectors, and the few
// combinations of them that can reach the cube are the only candidates, each checked
// exactly. The basis depends on the steps, widths and count only, so one serves every
// pair of offsets.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/numbers/turns.h"

namespace platform {

class LatticeBox {
 public:
  // The lattice for steps a, b, arc widths wu, wv (both > 0) and k below count.
  LatticeBox(Turns a, Turns b, Turns wu, Turns wv, std::uint64_t count);
  LatticeBox() = default;  // not usable
  // False when the basis could not be reduced well enough to enumerate reliably: then
  // the box is to be searched otherwise.
  bool usable() const { return usable_; }
  // Calls found(k) for each k in [0, count) with u0 + k a in [lu, lu + wu] and
  // v0 + k b in [lv, lv + wv], given as u = u0 - lu and v = v0 - lv, in no particular
  // order; stops early, and gives true, when found returns true. With `below`, only the
  // k under it: a box built for a longer run serves a shorter one without visiting the
  // points past its end.
  template <typename Found>
  bool each(Turns u, Turns v, Found found) const {
    return each(u, v, count_, found);
  }
  template <typename Found>
  bool each(Turns u, Turns v, std::uint64_t below, Found found) const {
    return each(u, v, below, found, [] { return false; });
  }
  // The same, asking stop() before each line of candidates it visits, which may hold
  // none: it stops, and gives true, when stop() returns true. A search that is to end
  // after so much work counts the lines too.
  template <typename Found, typename Stop>
  bool each(Turns u, Turns v, std::uint64_t below, Found found, Stop stop) const;
  // About how many candidates each() examines for one pair of offsets.
  double work() const { return work_; }
  bool same(Turns a, Turns b, Turns wu, Turns wv, std::uint64_t count) const {
    return a == a_ && b == b_ && wu == wu_ && wv == wv_ && count == count_;
  }

 private:
  // The combinations z of the basis to visit, as k = origin + z . k_: the origin is a
  // lattice point near the middle of the box, so that the shifts stay small and the
  // bounds exact enough however far the offsets put the box from k = 0.
  struct Range {
    std::int64_t low[3], high[3];
    double shift[3];  // the box is [0, 1] - shift on every side
    __int128 origin;
  };
  Range candidates(Turns u, Turns v) const;
  // The z1 for which z0 b0 + z1 b1 + z2 b2 can lie in the box for some real z2, and the
  // z2 for which it can for given z0 and z1; widened for rounding, within the range's;
  // false if there are none.
  bool second_range(const Range& r, std::int64_t z0, std::int64_t& low, std::int64_t& high) const;
  bool third_range(const Range& r, std::int64_t z0, std::int64_t z1, std::int64_t& low, std::int64_t& high) const;
  // Narrows [low, high] to the z2 with base + z2 k_[2] in [0, end); false if none.
  bool clip_to_run(__int128 base, __int128 end, std::int64_t& low, std::int64_t& high) const;
  bool in_box(std::uint64_t k, Turns u, Turns v) const { return u + a_ * k <= wu_ && v + b_ * k <= wv_; }

  Turns a_ = 0, b_ = 0, wu_ = 0, wv_ = 0;
  std::uint64_t count_ = 0;
  bool usable_ = false;
  double work_ = 0;
  // The reduced basis: its k components, and the inverse of its real coordinates.
  std::int64_t k_[3] = {};
  double basis_[3][3] = {};  // row s, column c: side s of basis vector c
  double inverse_[3][3] = {};
};

template <typename Found, typename Stop>
bool LatticeBox::each(Turns u, Turns v, std::uint64_t below, Found found, Stop stop) const {
  const Range r = candidates(u, v);
  const __int128 end = static_cast<__int128>(std::min(below, count_));
  for (std::int64_t z0 = r.low[0]; z0 <= r.high[0]; ++z0) {
    std::int64_t first, last;
    if (!second_range(r, z0, first, last)) continue;
    for (std::int64_t z1 = first; z1 <= last; ++z1) {
      if (stop()) return true;
      std::int64_t low, high;
      if (!third_range(r, z0, z1, low, high)) continue;
      // Along the line k = base + z2 k_[2]: only the z2 with k in [0, end).
      const __int128 base = r.origin + static_cast<__int128>(z0) * k_[0] + static_cast<__int128>(z1) * k_[1];
      if (!clip_to_run(base, end, low, high)) continue;
      for (std::int64_t z2 = low; z2 <= high; ++z2) {
        const auto step = static_cast<std::uint64_t>(base + static_cast<__int128>(z2) * k_[2]);
        if (in_box(step, u, v) && found(step)) return true;
      }
    }
  }
  return false;
}

}  // namespace platform
