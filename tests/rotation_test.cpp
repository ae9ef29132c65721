// SPDX-License-Identifier: MIT
// The points of a rotation that fall in an arc, against visiting every point.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/numbers/rotation.h"

namespace {

using platform::Turns;

bool in_arc(Turns at, Turns low, Turns width) { return at - low <= width; }

std::vector<std::uint64_t> every_hit(Turns step, Turns start, Turns low, Turns width, std::uint64_t count) {
  std::vector<std::uint64_t> hits;
  Turns at = start;
  for (std::uint64_t k = 0; k < count; ++k, at += step)
    if (in_arc(at, low, width)) hits.push_back(k);
  return hits;
}

std::vector<std::uint64_t> arc_hits(Turns step, Turns start, Turns low, Turns width, std::uint64_t count) {
  std::vector<std::uint64_t> hits;
  platform::ArcHits arc(step, start, low, width, count);
  for (std::uint64_t k = arc.next(); k < count; k = arc.next()) hits.push_back(k);
  return hits;
}

Turns random_turns(std::mt19937_64& random) { return (Turns{random()} << 64) | random(); }

void expect_same_hits(Turns step, Turns start, Turns low, Turns width, std::uint64_t count, const char* what) {
  const std::vector<std::uint64_t> expected = every_hit(step, start, low, width, count);
  ASSERT_EQ(arc_hits(step, start, low, width, count), expected) << what;
  const std::uint64_t first = expected.empty() ? count : expected.front();
  ASSERT_EQ(platform::first_in_arc(step, start, low, width, count), first) << what;
}

TEST(Rotation, RandomStepsArcsAndStarts) {
  std::mt19937_64 random(9);
  for (int i = 0; i < 3000; ++i) {
    const Turns step = random_turns(random), start = random_turns(random), low = random_turns(random);
    // Arcs from a few units to most of the circle.
    const int shift = std::uniform_int_distribution<int>(1, 127)(random);
    const Turns width = random_turns(random) >> shift;
    const std::uint64_t count = std::uniform_int_distribution<std::uint64_t>(1, 20000)(random);
    expect_same_hits(step, start, low, width, count, "random");
  }
}

// Steps near a simple fraction of a turn revisit the same few places for a long while:
// the arc is hit in bursts, or not for many points.
TEST(Rotation, StepsCloseToSimpleFractionsOfATurn) {
  std::mt19937_64 random(10);
  for (int denominator = 1; denominator <= 12; ++denominator) {
    for (int i = 0; i < 40; ++i) {
      const Turns exact = ~Turns{0} / denominator * std::uniform_int_distribution<int>(0, denominator)(random);
      const Turns offset = random_turns(random) >> std::uniform_int_distribution<int>(20, 127)(random);
      const Turns step = i % 2 ? exact + offset : exact - offset;
      const Turns width = random_turns(random) >> std::uniform_int_distribution<int>(4, 60)(random);
      expect_same_hits(step, random_turns(random), random_turns(random), width, 30000, "near a fraction");
    }
  }
}

TEST(Rotation, EdgeCases) {
  const Turns quarter = Turns{1} << 126;
  struct Case {
    const char* name;
    Turns step, start, low, width;
    std::uint64_t count;
  };
  const Case cases[] = {
      {"no step: only the start, in the arc", 0, 5, 0, 10, 100},
      {"no step: never", 0, 50, 0, 10, 100},
      {"an arc of one point", quarter, 0, quarter * 3, 0, 100},
      {"the whole circle", 12345, 0, 77, ~Turns{0}, 50},
      {"a quarter turn", quarter, 1, 0, quarter - 1, 50},
      {"a tiny step", 1000, 0, Turns{1} << 30, 500, 5000000},
      {"just short of a whole turn", ~Turns{0} - 999, 0, ~Turns{0} - (Turns{1} << 30), 500, 5000000},
      {"one point", 77, 0, 5, 5, 1},
      {"none", 77, 0, 5, 5, 0},
  };
  for (const Case& c : cases) expect_same_hits(c.step, c.start, c.low, c.width, c.count, c.name);
}

// Very long runs: the first hit far away, as the descent finds it without stepping.
TEST(Rotation, FirstHitsFarAway) {
  std::mt19937_64 random(12);
  int found = 0, near = 0;
  for (int i = 0; i < 200; ++i) {
    const Turns step = random_turns(random), start = random_turns(random), low = random_turns(random);
    // Arcs of 2^-22 to 2^-44 turn: first hits some 10^6 to 10^13 points away.
    const Turns width = random_turns(random) >> std::uniform_int_distribution<int>(22, 44)(random);
    const std::uint64_t count = std::uint64_t{1} << 45;
    const std::uint64_t k = platform::first_in_arc(step, start, low, width, count);
    if (k == count) continue;
    ++found;
    near += k < 4000000;
    ASSERT_TRUE(in_arc(start + step * k, low, width));
    // None before it: the first hit of the points up to k - 1 (checked in pieces where
    // the pieces are small enough to walk through).
    if (k < 4000000) {
      EXPECT_EQ(every_hit(step, start, low, width, k).size(), 0u);
    }
    // And a search from half-way agrees on everything after.
    const std::uint64_t half = k / 2;
    EXPECT_EQ(platform::first_in_arc(step, start + step * half, low, width, count - half), k - half);
  }
  EXPECT_GT(found, 150);
  EXPECT_GT(near, 3);
}

}  // namespace
