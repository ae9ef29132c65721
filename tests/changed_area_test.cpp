// SPDX-License-Identifier: MIT
// The changed area: a few rectangles, joined where they meet or when places run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/pixels/changed_area.h"

namespace {

using platform::ChangedArea;
using platform::Rect;

// Puts the held rectangles in order of top, then left, so that the tests do not depend on the
// order in which the area keeps them.
std::vector<Rect> sorted(const ChangedArea& a) {
  std::vector<Rect> v(a.begin(), a.end());
  std::sort(v.begin(), v.end(), [](const Rect& x, const Rect& y) { return x.top != y.top ? x.top < y.top : x.left < y.left; });
  return v;
}

TEST(ChangedArea, KeepsApartWhatIsApartAndJoinsWhatMeets) {
  const Rect band1{23, 117, 618, 202}, band2{23, 217, 618, 302}, band3{23, 317, 618, 462};
  const Rect equations{180, 40, 450, 100}, values{470, 70, 620, 100};
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> held;
  };
  // Edges are included in a rectangle: one ending at column 9 meets one starting at 10, while rows
  // 9 and 11 leave row 10 between them. In the last case seven are added and six remain, `values`
  // and `equations` having become 180 to 620 by 40 to 100.
  const Case cases[] = {
      {"nothing", {Rect{}}, {}},
      {"far apart", {band1, band3, equations}, {equations, band1, band3}},
      {"inside one held", {band1, Rect{30, 120, 40, 130}}, {band1}},
      {"overlapping", {Rect{0, 0, 9, 9}, Rect{5, 5, 19, 19}}, {Rect{0, 0, 19, 19}}},
      {"side by side", {Rect{0, 0, 9, 9}, Rect{10, 0, 19, 9}}, {Rect{0, 0, 19, 9}}},
      {"one row apart", {Rect{0, 0, 9, 9}, Rect{0, 11, 9, 19}}, {Rect{0, 0, 9, 9}, Rect{0, 11, 9, 19}}},
      {"a bridge joins both", {Rect{0, 0, 9, 9}, Rect{20, 0, 29, 9}, Rect{10, 0, 19, 9}}, {Rect{0, 0, 29, 9}}},
      {"past the last place, one joins the held one of the cheapest union",
       {band1, band2, band3, equations, Rect{0, 470, 9, 479}, Rect{630, 0, 639, 9}, values},
       {Rect{630, 0, 639, 9}, Rect{180, 40, 620, 100}, band1, band2, band3, Rect{0, 470, 9, 479}}},
  };
  for (const Case& c : cases) {
    ChangedArea area;
    for (const Rect& r : c.added) area.add(r);
    EXPECT_EQ(sorted(area), c.held) << c.what;
    // The bounds must be the union of all that was added, however the pieces are held.
    Rect all;
    for (const Rect& r : c.added) all.add(r);
    EXPECT_EQ(area.bounds(), all) << c.what;
  }
}

TEST(ChangedArea, EveryAddedPixelStaysCoveredAndPlacesNeverRunOver) {
  ChangedArea area;
  std::vector<Rect> added;
  for (int i = 0; i < 200; ++i) {
    // Scatters rectangles from 1 by 1 to 13 by 7 pixels, the same ones on every run.
    const int x = (i * 97) % 600, y = (i * 61) % 440;
    added.push_back(Rect{x, y, x + i % 13, y + i % 7});
    area.add(added.back());
    ASSERT_LE(area.size(), ChangedArea::kMostRects);
    // Earlier rectangles are checked again after every addition, since a join could lose one. Each
    // must lie whole inside a single held rectangle.
    for (const Rect& r : added) {
      const bool covered = std::any_of(area.begin(), area.end(), [&](const Rect& held) {
        return r.clipped(held) == r;
      });
      ASSERT_TRUE(covered) << i;
    }
  }
}

}  // namespace
