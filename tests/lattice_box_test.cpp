// SPDX-License-Identifier: MIT
// The k where two rotations land in a box together, against visiting every point (also
// of a shorter run than the box's) and, for long runs, against the points of one
// rotation's arc filtered by the other's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/numbers/lattice_box.h"
#include "platform/numbers/rotation.h"

namespace {

using platform::Turns;

Turns random_turns(std::mt19937_64& random) { return (Turns{random()} << 64) | random(); }

std::set<std::uint64_t> box_hits(const platform::LatticeBox& box, Turns u, Turns v) {
  std::set<std::uint64_t> hits;
  box.each(u, v, [&](std::uint64_t k) {
    hits.insert(k);
    return false;
  });
  return hits;
}

// The k whose first point lies in its arc, from the rotation's own search, kept when the
// second lies in its arc too.
std::set<std::uint64_t> filtered_hits(Turns a, Turns b, Turns u, Turns v, Turns wu, Turns wv, std::uint64_t count) {
  std::set<std::uint64_t> hits;
  platform::ArcHits arc(a, u, 0, wu, count);
  for (std::uint64_t k = arc.next(); k < count; k = arc.next())
    if (v + b * k <= wv) hits.insert(k);
  return hits;
}

// The box's points for random offsets against the filtered arc's; their number in `found`.
void expect_filtered_hits(std::mt19937_64& random, const platform::LatticeBox& box, Turns a, Turns b, Turns wu, Turns wv,
                          std::uint64_t count, int i, std::size_t& found) {
  const Turns u = random_turns(random), v = random_turns(random);
  const std::set<std::uint64_t> expected = filtered_hits(a, b, u, v, wu, wv, count);
  ASSERT_EQ(box_hits(box, u, v), expected) << i;
  found = expected.size();
}

TEST(LatticeBox, EveryPointOfShortRuns) {
  std::mt19937_64 random(21);
  int usable = 0, nonempty = 0;
  for (int i = 0; i < 1500; ++i) {
    const Turns a = random_turns(random), b = random_turns(random);
    const Turns wu = random_turns(random) >> std::uniform_int_distribution<int>(1, 14)(random);
    const Turns wv = random_turns(random) >> std::uniform_int_distribution<int>(1, 14)(random);
    const std::uint64_t count = std::uniform_int_distribution<std::uint64_t>(1, 30000)(random);
    const platform::LatticeBox box(a, b, wu, wv, count);
    if (!box.usable()) continue;
    ++usable;
    for (int j = 0; j < 3; ++j) {
      const Turns u = random_turns(random), v = random_turns(random);
      std::set<std::uint64_t> expected;
      for (std::uint64_t k = 0; k < count; ++k)
        if (u + a * k <= wu && v + b * k <= wv) expected.insert(k);
      ASSERT_EQ(box_hits(box, u, v), expected) << i;
      nonempty += !expected.empty();
      // Asked for a shorter run, from none of the points to all of them and past the end.
      for (const std::uint64_t below : {std::uint64_t{0}, std::uint64_t{1}, count / 3, count / 2 + 1, count - 1,
                                        count + 7}) {
        std::set<std::uint64_t> hits;
        box.each(u, v, below, [&](std::uint64_t k) {
          hits.insert(k);
          return false;
        });
        ASSERT_EQ(hits, std::set<std::uint64_t>(expected.begin(), expected.lower_bound(below))) << i << ", below " << below;
      }
    }
  }
  EXPECT_GT(usable, 1400);
  EXPECT_GT(nonempty, 1000);
}

// Steps close to simple fractions, and steps in a simple ratio to each other: lattices
// with very short vectors.
TEST(LatticeBox, StepsNearFractionsAndInSimpleRatios) {
  std::mt19937_64 random(22);
  int usable = 0;
  for (int i = 0; i < 600; ++i) {
    const int p = std::uniform_int_distribution<int>(1, 7)(random), q = std::uniform_int_distribution<int>(1, 7)(random);
    const Turns base = random_turns(random) >> std::uniform_int_distribution<int>(0, 30)(random);
    const Turns a = base * p + (random_turns(random) >> std::uniform_int_distribution<int>(40, 120)(random));
    const Turns b = i % 2 ? base * q : ~Turns{0} / q * std::uniform_int_distribution<int>(0, q)(random);
    const Turns wu = random_turns(random) >> std::uniform_int_distribution<int>(2, 12)(random);
    const Turns wv = random_turns(random) >> std::uniform_int_distribution<int>(2, 12)(random);
    const std::uint64_t count = 20000;
    const platform::LatticeBox box(a, b, wu, wv, count);
    if (!box.usable()) continue;
    ++usable;
    const Turns u = random_turns(random), v = random_turns(random);
    std::set<std::uint64_t> expected;
    for (std::uint64_t k = 0; k < count; ++k)
      if (u + a * k <= wu && v + b * k <= wv) expected.insert(k);
    ASSERT_EQ(box_hits(box, u, v), expected) << i;
  }
  EXPECT_GT(usable, 300);
}

TEST(LatticeBox, LongRunsWithNarrowBoxes) {
  std::mt19937_64 random(23);
  int usable = 0;
  double examined = 0, found = 0;
  for (int i = 0; i < 300; ++i) {
    const Turns a = random_turns(random) >> std::uniform_int_distribution<int>(0, 8)(random);
    const Turns b = random_turns(random) >> std::uniform_int_distribution<int>(0, 8)(random);
    // The first arc holds some 10^5 of 10^12 points; a few of them are in the second.
    const std::uint64_t count = std::uint64_t{1} << 40;
    const Turns wu = ~Turns{0} >> 23, wv = ~Turns{0} >> std::uniform_int_distribution<int>(14, 20)(random);
    const platform::LatticeBox box(a, b, wu, wv, count);
    if (!box.usable()) continue;
    ++usable;
    std::size_t hits = 0;
    ASSERT_NO_FATAL_FAILURE(expect_filtered_hits(random, box, a, b, wu, wv, count, i, hits));
    examined += box.work(), found += static_cast<double>(hits);
  }
  EXPECT_GT(usable, 280);
  // The enumeration is about as long as its answer, not as the first arc's points.
  EXPECT_LT(examined, 30 * found + 100 * usable);
}

// A stop asked before every line: never taken, the walk visits every point; taken at
// the fifth line, the walk ends there, gives true and has visited only some of them.
TEST(LatticeBox, AStopAskedAtEveryLineEndsTheWalk) {
  std::mt19937_64 random(25);
  int walks = 0;
  for (int i = 0; i < 50; ++i) {
    const Turns a = random_turns(random), b = random_turns(random), u = random_turns(random), v = random_turns(random);
    const std::uint64_t count = std::uint64_t{1} << 20;
    const Turns wu = ~Turns{0} >> 6, wv = ~Turns{0} >> 6;  // some 256 points
    const platform::LatticeBox box(a, b, wu, wv, count);
    if (!box.usable()) continue;
    const std::set<std::uint64_t> all = box_hits(box, u, v);
    std::set<std::uint64_t> seen;
    int asked = 0;
    const auto keep = [&](std::set<std::uint64_t>& into) {
      return [&into](std::uint64_t k) {
        into.insert(k);
        return false;
      };
    };
    EXPECT_FALSE(box.each(u, v, count, keep(seen), [&] { return ++asked, false; }));
    EXPECT_EQ(seen, all);
    if (asked <= 5 || all.size() < 16) continue;
    ++walks;
    std::set<std::uint64_t> part;
    int lines = 0;
    EXPECT_TRUE(box.each(u, v, count, keep(part), [&] { return ++lines > 4; }));
    EXPECT_EQ(lines, 5);
    EXPECT_TRUE(std::includes(all.begin(), all.end(), part.begin(), part.end()));
    EXPECT_LT(part.size(), all.size());
  }
  EXPECT_GT(walks, 40);
}

// Arcs of 2^-46 to 2^-40 turn over runs of 2^50 points: the offsets put the box
// some 2^40 of its own widths away from k = 0, yet it is found as closely as a near one.
TEST(LatticeBox, BoxesFarNarrowerThanTheirDistanceFromTheStart) {
  std::mt19937_64 random(24);
  int usable = 0, nonempty = 0;
  for (int i = 0; i < 200; ++i) {
    const Turns a = random_turns(random), b = random_turns(random);
    const std::uint64_t count = std::uint64_t{1} << 50;
    const Turns wu = (~Turns{0} >> std::uniform_int_distribution<int>(40, 46)(random)) + 1;
    const Turns wv = ~Turns{0} >> std::uniform_int_distribution<int>(2, 8)(random);
    const platform::LatticeBox box(a, b, wu, wv, count);
    if (!box.usable()) continue;
    ++usable;
    std::size_t hits = 0;
    ASSERT_NO_FATAL_FAILURE(expect_filtered_hits(random, box, a, b, wu, wv, count, i, hits));
    nonempty += hits > 0;
  }
  EXPECT_GT(usable, 180);
  EXPECT_GT(nonempty, 20);
}

}  // namespace
