// SPDX-License-Identifier: MIT
#include "platform/numbers/lattice_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;
using i128 = __int128;

// k * a - i for a fraction a of a turn, as a double: the whole part of k * a rounded to
// nearest, less i, exactly, plus the signed rest in [-1/2, 1/2).
double offset(i128 k, i128 i, Turns a) {
  const bool negative = k < 0;
  const u64 m = static_cast<u64>(negative ? -k : k);
  // m * a as a whole part and a fraction of 128 bits.
  const u128 low = static_cast<u128>(static_cast<u64>(a)) * m;
  const u128 high = static_cast<u128>(static_cast<u64>(a >> 64)) * m + (low >> 64);
  const u128 fraction = (high << 64) | static_cast<u64>(low);
  i128 whole = static_cast<i128>(high >> 64);
  double rest = signed_turns(fraction);
  if (fraction >> 127) whole += 1;  // the rest is negative: round the whole part up
  if (negative) whole = -whole, rest = -rest;
  return static_cast<double>(whole - i) + rest;
}

double fraction_of(Turns t) { return static_cast<double>(t) * 0x1p-128; }  // exact

struct Vector {
  i128 k, i, j;
  double y[3];
};

double dot(const double* p, const double* q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }

}  // namespace

LatticeBox::LatticeBox(Turns a, Turns b, Turns wu, Turns wv, std::uint64_t count)
    : a_(a), b_(b), wu_(wu), wv_(wv), count_(count) {
  if (count == 0 || wu == 0 || wv == 0 || count > (u64{1} << 62)) return;
  const double n = static_cast<double>(count), su = fraction_of(wu), sv = fraction_of(wv);
  const auto place = [&](Vector& v) {
    v.y[0] = static_cast<double>(v.k) / n;
    v.y[1] = offset(v.k, v.i, a) / su;
    v.y[2] = offset(v.k, v.j, b) / sv;
  };
  Vector basis[3] = {{1, 0, 0, {}}, {0, 1, 0, {}}, {0, 0, 1, {}}};
  for (Vector& v : basis) place(v);
  // LLL with delta 0.99; the Gram-Schmidt data in doubles, from coordinates recomputed
  // exactly after every change of a vector.
  const double delta = 0.99;
  double mu[3][3] = {}, norm[3] = {};
  const auto orthogonalise = [&]() {
    double star[3][3];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) star[r][c] = basis[r].y[c];
      for (int s = 0; s < r; ++s) {
        mu[r][s] = dot(basis[r].y, star[s]) / norm[s];
        for (int c = 0; c < 3; ++c) star[r][c] -= mu[r][s] * star[s][c];
      }
      norm[r] = dot(star[r], star[r]);
    }
  };
  const i128 limit = static_cast<i128>(1) << 62;
  int r = 1, rounds = 0;
  orthogonalise();
  while (r < 3) {
    if (++rounds > 4000) return;
    for (int s = r - 1; s >= 0; --s) {
      const double q = std::nearbyint(mu[r][s]);
      if (q == 0) continue;
      if (!(std::fabs(q) < 0x1p62)) return;
      const i128 whole = static_cast<i128>(q);
      basis[r].k -= whole * basis[s].k, basis[r].i -= whole * basis[s].i, basis[r].j -= whole * basis[s].j;
      if (basis[r].k >= limit || basis[r].k <= -limit) return;
      place(basis[r]);
      orthogonalise();
    }
    if (norm[r] >= (delta - mu[r][r - 1] * mu[r][r - 1]) * norm[r - 1]) {
      ++r;
    } else {
      std::swap(basis[r], basis[r - 1]);
      orthogonalise();
      r = std::max(r - 1, 1);
    }
  }
  // The inverse of the matrix whose columns are the basis vectors.
  double m[3][3];
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) m[row][c] = basis[c].y[row];
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) {
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (row + 1) % 3, c2 = (row + 2) % 3;
      inverse_[row][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  // A reduced basis is well conditioned; otherwise the bounds below are not to be trusted.
  double largest = 0, largest_inverse = 0;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) {
      largest = std::max(largest, std::fabs(m[row][c]));
      largest_inverse = std::max(largest_inverse, std::fabs(inverse_[row][c]));
    }
  if (!(largest * largest_inverse < 1e6)) return;
  // The vectors in order of the extent of their coordinate over the box, the longest
  // last: each() takes the last coordinate's range from the other two, and so visits
  // only about the box's shadow on the first two.
  int order[3] = {0, 1, 2};
  double extent[3];
  for (int c = 0; c < 3; ++c) {
    extent[c] = 0;
    for (int s = 0; s < 3; ++s) extent[c] += std::fabs(inverse_[c][s]);
  }
  std::sort(order, order + 3, [&](int p, int q) { return extent[p] < extent[q]; });
  double inverse[3][3];
  for (int c = 0; c < 3; ++c) {
    k_[c] = static_cast<std::int64_t>(basis[order[c]].k);
    for (int s = 0; s < 3; ++s) basis_[s][c] = m[s][order[c]], inverse[c][s] = inverse_[order[c]][s];
  }
  std::memcpy(inverse_, inverse, sizeof inverse_);
  usable_ = true;
  const Range at_zero = candidates(0, 0);
  work_ = 1;
  for (int c = 0; c < 3; ++c) work_ *= static_cast<double>(at_zero.high[c] - at_zero.low[c] + 1);
}

LatticeBox::Range LatticeBox::candidates(Turns u, Turns v) const {
  // The box in scaled coordinates, shifted by the offsets: y - t with y in the unit
  // cube (the first side up to (count - 1) / count). From the lattice point nearest to
  // the middle of the box the offsets are measured as signed fractions, and stay small.
  const double su = fraction_of(wu_), sv = fraction_of(wv_);
  const double far[3] = {0, fraction_of(u) / su, fraction_of(v) / sv};
  Range range;
  range.origin = 0;
  for (int c = 0; c < 3; ++c) {
    double z = 0;
    for (int s = 0; s < 3; ++s) z += inverse_[c][s] * (0.5 - far[s]);
    if (!(std::fabs(z) < 0x1p60)) {
      range.origin = 0;
      break;
    }
    range.origin += static_cast<i128>(std::nearbyint(z)) * k_[c];
  }
  const Turns k = static_cast<Turns>(range.origin);
  const double t[3] = {static_cast<double>(range.origin) / static_cast<double>(count_),
                       range.origin == 0 ? far[1] : signed_turns(u + a_ * k) / su,
                       range.origin == 0 ? far[2] : signed_turns(v + b_ * k) / sv};
  const double low[3] = {0 - t[0], 0 - t[1], 0 - t[2]};
  const double high[3] = {1 - t[0], 1 - t[1], 1 - t[2]};
  for (int c = 0; c < 3; ++c) range.shift[c] = t[c];
  for (int c = 0; c < 3; ++c) {
    double from = 0, to = 0, size = 0;
    for (int s = 0; s < 3; ++s) {
      const double p = inverse_[c][s] * low[s], q = inverse_[c][s] * high[s];
      from += std::min(p, q), to += std::max(p, q);
      size += std::fabs(p) + std::fabs(q);
    }
    const double margin = 0.01 + size * 1e-9;
    range.low[c] = static_cast<std::int64_t>(std::floor(from - margin));
    range.high[c] = static_cast<std::int64_t>(std::ceil(to + margin));
  }
  return range;
}

// For fixed z0 the points (z1, z2) that reach the box form a polygon, the meet of three
// strips; its corners are where the edges of two strips cross, and the extent of z1 is
// that of the corners inside the third strip.
bool LatticeBox::second_range(const Range& r, std::int64_t z0, std::int64_t& low, std::int64_t& high) const {
  double edge[3][2], a[3], b[3], size = 1;
  for (int s = 0; s < 3; ++s) {
    const double fixed = basis_[s][0] * static_cast<double>(z0);
    edge[s][0] = 0 - r.shift[s] - fixed, edge[s][1] = 1 - r.shift[s] - fixed;
    a[s] = basis_[s][1], b[s] = basis_[s][2];
    size = std::max({size, std::fabs(fixed), std::fabs(r.shift[s])});
  }
  const double slack = size * 1e-9;
  double from = INFINITY, to = -INFINITY;
  for (int s = 0; s < 3; ++s)
    for (int t = s + 1; t < 3; ++t) {
      const double det = a[s] * b[t] - a[t] * b[s];
      if (det == 0) continue;
      const int third = 3 - s - t;
      for (const double cs : edge[s])
        for (const double ct : edge[t]) {
          const double z1 = (cs * b[t] - ct * b[s]) / det, z2 = (a[s] * ct - a[t] * cs) / det;
          const double y = a[third] * z1 + b[third] * z2;
          if (y < edge[third][0] - slack || y > edge[third][1] + slack) continue;
          from = std::min(from, z1), to = std::max(to, z1);
        }
    }
  if (!(from <= to)) return false;
  const double margin = 0.01 + (std::fabs(from) + std::fabs(to) + 1) * 1e-9;
  low = std::max(r.low[1], static_cast<std::int64_t>(std::ceil(from - margin)));
  high = std::min(r.high[1], static_cast<std::int64_t>(std::floor(to + margin)));
  return low <= high;
}

bool LatticeBox::third_range(const Range& r, std::int64_t z0, std::int64_t z1, std::int64_t& low,
                             std::int64_t& high) const {
  double from = static_cast<double>(r.low[2]), to = static_cast<double>(r.high[2]);
  for (int s = 0; s < 3; ++s) {
    const double slope = basis_[s][2];
    if (slope == 0) continue;
    const double fixed = basis_[s][0] * static_cast<double>(z0) + basis_[s][1] * static_cast<double>(z1);
    const double a = (0 - r.shift[s] - fixed) / slope, b = (1 - r.shift[s] - fixed) / slope;
    const double margin = 0.01 + (std::fabs(fixed) + std::fabs(r.shift[s]) + 1) / std::fabs(slope) * 1e-9;
    from = std::max(from, std::min(a, b) - margin);
    to = std::min(to, std::max(a, b) + margin);
  }
  if (!(from <= to)) return false;
  low = static_cast<std::int64_t>(std::ceil(from));
  high = static_cast<std::int64_t>(std::floor(to));
  return low <= high;
}

namespace {

// floor(n / d) and ceil(n / d) for d > 0.
__int128 floor_div(__int128 n, __int128 d) { return n / d - (n % d != 0 && n < 0); }
__int128 ceil_div(__int128 n, __int128 d) { return n / d + (n % d != 0 && n > 0); }

}  // namespace

bool LatticeBox::clip_to_run(__int128 base, __int128 end, std::int64_t& low, std::int64_t& high) const {
  const __int128 step = k_[2];
  if (step == 0) return base >= 0 && base < end && low <= high;
  // 0 <= base + z2 step <= end - 1, solved for z2 on either sign of the step.
  const __int128 d = step > 0 ? step : -step, from = step > 0 ? -base : base - (end - 1),
                 to = step > 0 ? end - 1 - base : base;
  const __int128 first = ceil_div(from, d), last = floor_div(to, d);
  if (first > high || last < low || first > last) return false;
  if (first > low) low = static_cast<std::int64_t>(first);
  if (last < high) high = static_cast<std::int64_t>(last);
  return true;
}

}  // namespace platform
