// SPDX-License-Identifier: MIT
// The vector sine against MPFR's correctly rounded sine, and the certified wave values
// against the same values computed with the library's sine, under every instruction set
// this processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "curve_table.h"
#include "platform/numbers/sine.h"
#include "platform/numbers/step_runs.h"
#include "platform/numbers/vector_sine.h"
#include "support/mpfr_error.h"

namespace {

using platform::VectorIsa;

std::vector<VectorIsa> isas_here() {
  std::vector<VectorIsa> isas;
  for (const VectorIsa isa : {VectorIsa::kPlain, VectorIsa::kSse2, VectorIsa::kAvx2Fma, VectorIsa::kWasmSimd}) {
    platform::use_vector_isa(isa);
    if (platform::vector_isa() == isa) isas.push_back(isa);
  }
  platform::use_vector_isa(platform::best_vector_isa());
  return isas;
}

// Arguments from every regime of the proven range: uniform over it, every scale from
// 2^-40 up, close to multiples of pi/2 (where the reduction cancels most), and its ends.
std::vector<double> arguments() {
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<double> x;
  for (int i = 0; i < 40000; ++i) x.push_back(unit(random) * platform::kVectorSineLimit);
  for (int exponent = -40; exponent <= 21; ++exponent)
    for (int i = 0; i < 400; ++i) x.push_back(std::ldexp(unit(random), exponent));
  const double half_pi = 1.5707963267948966;
  for (int i = 0; i < 20000; ++i) {
    const double k = std::floor(std::fabs(unit(random)) * (platform::kVectorSineLimit / half_pi - 1));
    x.push_back(std::nextafter(k * half_pi, unit(random) > 0 ? INFINITY : -INFINITY));
  }
  for (const double edge : {0.0, -0.0, platform::kVectorSineLimit, -platform::kVectorSineLimit, half_pi,
                            3.141592653589793, 1e-300, DBL_MIN})
    x.push_back(edge);
  return x;
}

TEST(VectorSine, WithinItsProvenBoundOfTheTrueSineUnderEveryInstructionSet) {
  const std::vector<double> x = arguments();
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    std::vector<double> s(x.size());
    platform::vector_sines(x.data(), s.data(), static_cast<int>(x.size()));
    double worst = 0, worst_at = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double e = sine_error(s[i], x[i]);
      if (!(e <= worst)) worst = e, worst_at = x[i];
    }
    // The bound's derivation sums to below 4.7e-14: that, not only the bound, holds.
    EXPECT_LE(worst, 4.7e-14) << platform::vector_isa_name(isa) << " at " << worst_at;
    EXPECT_LT(worst, platform::kVectorSineBound) << platform::vector_isa_name(isa);
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// a and b lie strictly between the same two whole numbers, or are equal (NaN with NaN).
bool same_interval(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b || (std::floor(a) == std::floor(b) && a != std::floor(a) && b != std::floor(b));
}

struct Waves {
  double b1, q1, g1, b2, q2, g2;
};

// Every value of a pass, certified, against the same computed with `sine` one by one.
void expect_certified(const Waves& w, const std::string& name) {
  const double sum = w.q1 + w.q2;
  std::vector<double> xs;
  for (double x = 0; x <= 595 && xs.size() < 300000; x += 5 / sum) xs.push_back(x);
  const platform::Wave w1{w.q1 * 0.01, w.g1 * 0.1, w.b1, 160}, w2{w.q2 * 0.01, w.g2 * 0.1, w.b2, 260};
  const int n = static_cast<int>(xs.size());
  std::vector<double> y1(n), y2(n);
  // Blocks of every length up to the pass's 256, so that every tail is met.
  for (int i = 0, length = 1; i < n; i += length, length = length % 256 + 1)
    platform::wave_values(xs.data() + i, std::min(length, n - i), w1, w2, 390, y1.data() + i, y2.data() + i);
  int failures = 0;
  for (int i = 0; i < n && failures < 5; ++i) {
    const double e1 = platform::sine(w.q1 * 0.01 * xs[i] + w.g1 * 0.1) * w.b1 + 160;
    const double e2 = platform::sine(w.q2 * 0.01 * xs[i] + w.g2 * 0.1) * w.b2 + 260;
    const double exact_sum = e1 - 160 + e2 - 260 + 390, sum_of = y1[i] - 160 + y2[i] - 260 + 390;
    if (same_interval(y1[i], e1) && same_interval(y2[i], e2) && same_interval(sum_of, exact_sum)) continue;
    ++failures;
    ADD_FAILURE() << name << ", step " << i << " x = " << xs[i] << ": " << y1[i] << " / " << e1 << ", " << y2[i]
                  << " / " << e2 << ", sum " << sum_of << " / " << exact_sum;
  }
}

// Waves at the edges the certificate guards, beyond its range and not numbers at all,
// and random waves of every scale.
std::vector<Waves> certificate_cases() {
  const double quarter_turn = 15.707963267948966;  // times 0.1: sin gives exactly 1
  const Waves table[] = {
      {30, 1, 0, 25, 1, 5},                           // an ordinary plot
      {43, 2, quarter_turn, 43, 2, -quarter_turn},    // crests exactly on the band edges 203 and 217
      {42.5, 3, 0, -42.5, 3, 0},                      // values on halves, a sum exactly on its axis
      {1, 0.5, 0, 0, 0.7, 0},                         // a flat wave on its axis row
      {0.5, 4, quarter_turn, 0.25, 8, 0},             // whole rows reached from below and above
      {-35, 7.5, -12, -41, 3.25, -30},                // negative amplitudes and phases
      {1e6, 20, 1, 3e9, 30, 2},                       // amplitudes far past the bands
      {1e300, 2, 0, -1e300, 2, 0},                    // values that overflow in the sum
      {30, 40000, 0, 25, 960, 5},                     // just below the dense columns
      {30, 2, 5e7, 25, 3, -5e7},                      // phases beyond the proven range
      {30, 2, 1e300, 25, 3, -1e20},                   // huge phases of both signs
      {30, 1e9, 0, 25, -1e9 + 50, 5},                 // huge pulsations of opposite sign
      {NAN, 2, 0, INFINITY, 3, 0},                    // amplitudes that are not numbers
      {30, 2, INFINITY, 25, 3, NAN},                  // phases that are not numbers
  };
  std::mt19937_64 random(23);
  auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  std::vector<Waves> cases(std::begin(table), std::end(table));
  for (int i = 0; i < 60; ++i) {
    const double scale = std::pow(10.0, pick(-1, 7));
    cases.push_back({pick(-1, 1) * scale, pick(0, 200), pick(-1e4, 1e4), std::round(pick(-60, 60)), pick(0, 200),
                     std::round(pick(-40, 40))});
  }
  return cases;
}

TEST(WaveValues, BetweenTheSameWholeNumbersAsTheLibrarysValuesUnderEveryInstructionSet) {
  const std::vector<Waves> cases = certificate_cases();
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    for (std::size_t i = 0; i < cases.size(); ++i)
      expect_certified(cases[i], std::string(platform::vector_isa_name(isa)) + ", case " + std::to_string(i));
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// A grid of another shape than the screen's, with bands whose edges the cases' crests
// and sums reach.
const platform::PointGrid kGrid{7, 1000, {117, 203}, {217, 303}, {330, 450}};

// The point of a value in its band, or -1.
int point_of(double y, double x, const platform::PointBand& band) {
  return y > band.low && y < band.high ? static_cast<int>(y) * kGrid.row_stride + static_cast<int>(x + kGrid.column_shift)
                                       : -1;
}

// The point wave_points gave against the library's: the same in the band, one outside
// the band's offsets elsewhere.
bool same_point(int p, int expected, const platform::PointBand& band) {
  if (expected >= 0) return p == expected;
  return p < band.low * kGrid.row_stride || p >= band.high * kGrid.row_stride;
}

// Checks the points of the steps xs against those of the values computed with `sine`
// one by one; at most five failures are reported.
void expect_library_points(const Waves& w, const std::vector<double>& xs, const std::vector<int>& p1,
                           const std::vector<int>& p2, const std::vector<int>& ps, const std::string& name) {
  int failures = 0;
  for (std::size_t i = 0; i < xs.size() && failures < 5; ++i) {
    const double e1 = platform::sine(w.q1 * 0.01 * xs[i] + w.g1 * 0.1) * w.b1 + 160;
    const double e2 = platform::sine(w.q2 * 0.01 * xs[i] + w.g2 * 0.1) * w.b2 + 260;
    const int expected[3] = {point_of(e1, xs[i], kGrid.wave1), point_of(e2, xs[i], kGrid.wave2),
                             point_of(e1 - 160 + e2 - 260 + 390, xs[i], kGrid.sum)};
    if (same_point(p1[i], expected[0], kGrid.wave1) && same_point(p2[i], expected[1], kGrid.wave2) &&
        same_point(ps[i], expected[2], kGrid.sum))
      continue;
    ++failures;
    ADD_FAILURE() << name << ", step " << i << ": " << p1[i] << " " << p2[i] << " " << ps[i] << ", expected "
                  << expected[0] << " " << expected[1] << " " << expected[2];
  }
}

// The points of every step of a pass, in blocks of every length, against the library's.
TEST(WavePoints, ThePointsOfTheLibrarysValuesUnderEveryInstructionSet) {
  const std::vector<Waves> cases = certificate_cases();
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const Waves& w = cases[c];
      std::vector<double> xs;
      for (double x = 0; x <= 595 && xs.size() < 300000; x += 5 / (w.q1 + w.q2)) xs.push_back(x);
      const platform::Wave w1{w.q1 * 0.01, w.g1 * 0.1, w.b1, 160}, w2{w.q2 * 0.01, w.g2 * 0.1, w.b2, 260};
      const int n = static_cast<int>(xs.size());
      std::vector<int> p1(n), p2(n), ps(n);
      for (int i = 0, length = 1; i < n; i += length, length = length % 300 + 1)
        platform::wave_points(xs.data() + i, std::min(length, n - i), w1, w2, 390, kGrid, p1.data() + i,
                              p2.data() + i, ps.data() + i);
      expect_library_points(w, xs, p1, p2, ps, std::string(platform::vector_isa_name(isa)) + ", case " + std::to_string(c));
    }
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// The same along the exact step runs of a pass, where the sines may come by rotation,
// in the pass's blocks of 256 steps and in blocks of other lengths that start inside
// runs and end past them; with huge amplitudes and phases the rotation is not taken.
TEST(WavePoints, AlongExactStepRunsThePointsOfTheLibrarysValues) {
  std::vector<Waves> cases = certificate_cases();
  std::mt19937_64 random(31);
  auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int i = 0; i < 40; ++i) {
    // Sums from 0.1 to 40 000, negative pulsations, amplitudes from 10^-3 to 10^4.
    const double sum = std::pow(10.0, pick(-1, 4.6)), share = pick(-0.5, 1.5);
    cases.push_back({std::pow(10.0, pick(-3, 4)) * (i % 2 ? -1 : 1), sum * share, pick(-1e3, 1e3),
                     std::round(pick(-60, 60)), sum * (1 - share), pick(-50, 50)});
  }
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const Waves& w = cases[c];
      const double sum = w.q1 + w.q2;
      if (!(sum > 0 && sum < 2e4)) continue;
      const platform::StepSequence steps(5 / sum, 595);
      const int n = static_cast<int>(steps.size());
      const platform::Wave w1{w.q1 * 0.01, w.g1 * 0.1, w.b1, 160}, w2{w.q2 * 0.01, w.g2 * 0.1, w.b2, 260};
      std::vector<double> xs(n);
      std::vector<int> p1(n), p2(n), ps(n);
      steps.fill(0, n, xs.data());
      const int block = c % 3 == 0 ? 256 : 97;
      for (int i = 0; i < n; i += block) {
        const int length = std::min(block, n - i);
        platform::wave_points(xs.data() + i, length, w1, w2, 390, kGrid, p1.data() + i, p2.data() + i, ps.data() + i,
                              steps.increment_within(i, length));
      }
      expect_library_points(w, xs, p1, p2, ps, std::string(platform::vector_isa_name(isa)) + ", case " + std::to_string(c));
    }
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// The kept points of every step of a pass against the library's points that lie in
// their bands, in the steps' order: in blocks of every length, and along the exact step
// runs in the pass's blocks of 256 (where the sines may come by rotation).
TEST(KeptPoints, TheLibrarysPointsInTheirBandsInTheStepsOrderUnderEveryInstructionSet) {
  const std::vector<Waves> cases = certificate_cases();
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const Waves& w = cases[c];
      const platform::StepSequence steps(5 / (w.q1 + w.q2), 595);
      const int n = static_cast<int>(std::min<std::uint64_t>(steps.size(), 300000));
      std::vector<double> xs(n);
      steps.fill(0, n, xs.data());
      const platform::Wave w1{w.q1 * 0.01, w.g1 * 0.1, w.b1, 160}, w2{w.q2 * 0.01, w.g2 * 0.1, w.b2, 260};
      std::vector<int> expected[3];
      for (int i = 0; i < n; ++i) {
        const double e1 = platform::sine(w.q1 * 0.01 * xs[i] + w.g1 * 0.1) * w.b1 + 160;
        const double e2 = platform::sine(w.q2 * 0.01 * xs[i] + w.g2 * 0.1) * w.b2 + 260;
        const int points[3] = {point_of(e1, xs[i], kGrid.wave1), point_of(e2, xs[i], kGrid.wave2),
                               point_of(e1 - 160 + e2 - 260 + 390, xs[i], kGrid.sum)};
        for (int k = 0; k < 3; ++k)
          if (points[k] >= 0) expected[k].push_back(points[k]);
      }
      for (const bool along_runs : {false, true}) {
        std::vector<int> lists[3];
        for (auto& list : lists) list.assign(n + platform::kPointListSlack, -7);
        int ends[3] = {0, 0, 0};
        for (int i = 0, length = 1; i < n; i += length, length = along_runs ? 256 : length % 300 + 1) {
          const int m = std::min(length, n - i);
          int kept[3];
          platform::kept_points(xs.data() + i, m, w1, w2, 390, kGrid, lists[0].data() + ends[0],
                                lists[1].data() + ends[1], lists[2].data() + ends[2], kept,
                                along_runs ? steps.increment_within(i, m) : 0);
          for (int k = 0; k < 3; ++k) ends[k] += kept[k];
        }
        const std::string name = std::string(platform::vector_isa_name(isa)) + ", case " + std::to_string(c) +
                                 (along_runs ? ", along the step runs" : ", blocks of every length");
        for (int k = 0; k < 3; ++k) {
          lists[k].resize(ends[k]);
          EXPECT_EQ(lists[k], expected[k]) << name << ", curve " << k;
        }
      }
    }
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// Values a unit in the last place below a band's edge, on it and above it (wave 1's
// edges, and the sum's through wave 2): where the certificate leaves the step to the
// library's sine, that value decides whether the point is kept.
TEST(KeptPoints, ValuesAUnitFromABandsEdge) {
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> phase(-30, 30);
  const double edges[4] = {117, 203, 330, 450};
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    int failures = 0;
    for (int i = 0; i < 4000 && failures < 5; ++i) {
      const double offset = phase(random), sine = platform::sine(offset), edge = edges[i % 4];
      const double target = i % 3 == 1 ? edge : std::nextafter(edge, i % 3 ? 1e9 : 0.0);
      const bool on_wave1 = i % 4 < 2;
      const platform::Wave w1{1, offset, on_wave1 ? (target - 160) / sine : 0, 160},
          w2{1, offset, on_wave1 ? 0 : (target - 130 - 260) / sine, 260};
      const double x = 0, e1 = sine * w1.amplitude + 160, e2 = sine * w2.amplitude + 260;
      const int expected[3] = {point_of(e1, x, kGrid.wave1), point_of(e2, x, kGrid.wave2),
                               point_of(e1 - 160 + e2 - 260 + 390, x, kGrid.sum)};
      int p[3][1 + platform::kPointListSlack], kept[3];
      platform::kept_points(&x, 1, w1, w2, 390, kGrid, p[0], p[1], p[2], kept);
      bool same = true;
      for (int k = 0; k < 3; ++k) same = same && kept[k] == (expected[k] >= 0) && (kept[k] == 0 || p[k][0] == expected[k]);
      if (same) continue;
      ++failures;
      ADD_FAILURE() << platform::vector_isa_name(isa) << ": offset " << offset << ", target " << target << ", kept "
                    << kept[0] << " " << kept[1] << " " << kept[2];
    }
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// A flat wave is its axis at every step: on a band's edge it lies outside the band, as
// in the loop's test, and half a row inside the other edge it lies in it; their sum,
// exactly on its band's lower edge, outside.
TEST(KeptPoints, FlatWavesOnAndNextToTheBandsEdges) {
  const platform::Wave on_edge{0.3, 1, 0, 117}, inside{0.2, 2, 0, 302.5};
  const double sum_axis = 330;  // 117 - 117 + 302.5 - 302.5 + 330
  double xs[40];
  for (int i = 0; i < 40; ++i) xs[i] = i * 0.25;
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    int p1[40 + platform::kPointListSlack], p2[40 + platform::kPointListSlack], ps[40 + platform::kPointListSlack];
    int kept[3];
    platform::kept_points(xs, 40, on_edge, inside, sum_axis, kGrid, p1, p2, ps, kept, 0.25);
    EXPECT_EQ(kept[0], 0) << platform::vector_isa_name(isa);
    EXPECT_EQ(kept[2], 0) << platform::vector_isa_name(isa);
    ASSERT_EQ(kept[1], 40) << platform::vector_isa_name(isa);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p2[i], point_of(302.5, xs[i], kGrid.wave2)) << i;
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// The sines by rotation against MPFR's sine at the arguments as rounded: within half
// their bound (the bound is the proven one twice over), at slow and fast pulsations of
// both signs, phases up to the edge of the range, steps of every size, runs of 1 to 256
// steps; none where the bound would be too large for the amplitude, or the phase beyond
// the vector sine's range.
TEST(RotationSines, WithinHalfTheirBoundOfTheSineUnderEveryInstructionSet) {
  struct Case {
    platform::Wave wave;
    double x0, increment;
    int n;
  };
  std::vector<Case> cases = {
      {{0.005, 0.5, 30, 160}, 0, 2.5, 238},         // sum 2
      {{0.5, 0.5, 30, 160}, 0, 0x1p-4, 256},        // sum 100
      {{200, 0, 30, 160}, 590, 0x1p-13, 256},       // just below the dense columns
      {{-150, 3, 25, 260}, 100, 0x1p-12, 256},      // a negative pulsation
      {{2, -3e5, 30, 160}, 10, 0x1p-10, 256},       // a large phase
      {{0.3, 1, 1e-3, 160}, 400, 0x1p-5, 1},        // one step, a tiny amplitude
      {{0.3, 1, 42, 160}, 400, 0x1p-5, 7},          // fewer steps than a turn
  };
  std::mt19937_64 random(17);
  auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int i = 0; i < 300; ++i) {
    const double slope = std::pow(10.0, pick(-4, 2.5)) * (i % 2 ? -1 : 1);
    const double x0 = std::ldexp(std::round(pick(0, 595) * 1024), -10);
    cases.push_back({{slope, pick(-1e4, 1e4), std::pow(10.0, pick(-3, 3)), 160}, x0,
                     std::ldexp(1.0, -static_cast<int>(pick(1, 20))), 1 + static_cast<int>(pick(0, 256))});
  }
  const platform::Wave beyond{2, 5e6, 30, 160}, too_large{0.5, 0.5, 1e6, 160};
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    const char* name = platform::vector_isa_name(isa);
    double out[256];
    int rotated = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const Case& k = cases[c];
      const double bound = platform::rotation_sines(k.wave, k.x0, k.increment, k.n, out);
      if (c < 7) {
        EXPECT_TRUE(std::isfinite(bound)) << name << ", case " << c;
      }
      if (!std::isfinite(bound)) continue;
      ++rotated;
      double worst = 0;
      for (int j = 0; j < k.n; ++j) {
        const double x = k.x0 + j * k.increment;
        worst = std::max(worst, sine_error(out[j], k.wave.slope * x + k.wave.offset));
      }
      EXPECT_LE(worst, bound / 2) << name << ", case " << c;
    }
    EXPECT_GT(rotated, 200) << name;
    EXPECT_FALSE(std::isfinite(platform::rotation_sines(beyond, 10, 0x1p-10, 256, out))) << name;
    EXPECT_FALSE(std::isfinite(platform::rotation_sines(too_large, 10, 0x1p-4, 256, out))) << name;
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// A curve known to stay inside its band: near the band's edges, with amplitudes of both
// signs, zero, huge and not finite. Where the answer is yes, the extreme values as the
// step loop computes them, with a sine a unit in the last place beyond 1, lie inside.
TEST(WaveWithin, OnlyCurvesWhoseEveryValueLiesInsideTheBand) {
  const platform::PointBand band{117, 203};
  struct Case {
    double amplitude, axis;
    bool within;
  };
  const Case cases[] = {
      {30, 160, true},    {-30, 160, true},       {0, 160, true},         {43, 160, false},
      {-43, 160, false},  {42.9999, 160, true},   {42.99999999, 160, false}, {0, 117, false},
      {0, 203, false},    {1e300, 160, false},    {INFINITY, 160, false}, {NAN, 160, false},
      {30, NAN, false},   {30, -INFINITY, false}, {85.99, 160, false},    {1e-300, 117.5, true},
  };
  const double beyond_one = 1 + 0x1p-52;
  for (const Case& c : cases) {
    const platform::Wave w{1, 0, c.amplitude, c.axis};
    EXPECT_EQ(platform::wave_within(w, 595, band), c.within) << c.amplitude << " about " << c.axis;
    if (!c.within) continue;
    for (const double sine : {beyond_one, -beyond_one}) {
      const double y = sine * c.amplitude + c.axis;
      EXPECT_TRUE(y > band.low && y < band.high) << c.amplitude << " about " << c.axis;
    }
  }
  // Arguments that are not numbers, or overflow at some x up to 595, give no sine.
  for (const platform::Wave w : {platform::Wave{1e306, 0, 30, 160}, platform::Wave{NAN, 0, 30, 160},
                                 platform::Wave{1, INFINITY, 30, 160}, platform::Wave{-1e306, -1e306, 30, 160}})
    EXPECT_FALSE(platform::wave_within(w, 595, band)) << w.slope << " x + " << w.offset;
  EXPECT_TRUE(platform::wave_within(platform::Wave{1e300, -1e300, 30, 160}, 595, band));
  // The sum: both amplitudes count, and the axis is the sum's own.
  const platform::PointBand sum_band{317, 463};
  const platform::Wave w1{1, 0, 30, 160}, w2{1, 0, 25, 260}, w3{1, 0, 45, 260};
  EXPECT_TRUE(platform::sum_within(w1, w2, 390, 595, sum_band));
  EXPECT_FALSE(platform::sum_within(w1, w3, 390, 595, sum_band)) << "reaches 315";
  EXPECT_FALSE(platform::sum_within(w1, w2, 340, 595, sum_band)) << "reaches 285";
  EXPECT_FALSE(platform::sum_within(w1, platform::Wave{1, 0, NAN, 260}, 390, 595, sum_band));
  EXPECT_FALSE(platform::sum_within(w1, platform::Wave{1e306, 0, 25, 260}, 390, 595, sum_band));
  for (const double s1 : {beyond_one, -beyond_one})
    for (const double s2 : {beyond_one, -beyond_one}) {
      const double y1 = s1 * 30 + 160, y2 = s2 * 25 + 260, sum = y1 - 160 + y2 - 260 + 390;
      EXPECT_TRUE(sum > sum_band.low && sum < sum_band.high);
    }
}

// How many steps the certificate left to the exact sine: all where the arguments are
// beyond its range, none where both amplitudes are zero, few at ordinary amplitudes.
TEST(WaveValues, CountsTheStepsComputedExactly) {
  std::vector<double> xs;
  for (double x = 0; x <= 595; x += 5.0 / 1000) xs.push_back(x);
  const int n = static_cast<int>(xs.size());
  std::vector<double> y1(xs.size()), y2(xs.size());
  const auto exact_steps = [&](const platform::Wave& w1, const platform::Wave& w2) {
    int exact = 0;
    for (int i = 0, length = 1; i < n; i += length, length = length % 256 + 1)
      exact += platform::wave_values(xs.data() + i, std::min(length, n - i), w1, w2, 390, y1.data() + i, y2.data() + i);
    return exact;
  };
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    const char* name = platform::vector_isa_name(isa);
    EXPECT_EQ(exact_steps({5, 5e6, 30, 160}, {5, 0, 25, 260}), n) << name;
    EXPECT_EQ(exact_steps({5, 0, 0, 160}, {5, 0.5, 0, 260}), 0) << name;
    EXPECT_LT(exact_steps({5, 0.3, 30, 160}, {5, 0.5, 25, 260}), n / 10000) << name;
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// Amplitudes that put the first step a unit in the last place off a whole number, on
// the bands' rows and far beyond them, where the sine's last bits are multiplied up to
// the value's and decide which side it lands on.
TEST(WaveValues, ValuesAFewUnitsFromAWholeRow) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> phase(-30, 30);
  for (const VectorIsa isa : isas_here()) {
    platform::use_vector_isa(isa);
    int failures = 0;
    for (int i = 0; i < 4000 && failures < 5; ++i) {
      const double offset = phase(random), sine = platform::sine(offset);
      const double row = (203 - i % 40) * std::pow(10.0, i % 6), target = std::nextafter(row, i % 7 < 3 ? 0.0 : 1e9);
      const platform::Wave w1{1, offset, (target - 160) / sine, 160}, w2{1, offset, 0, 260};
      const double x = 0, exact = platform::sine(offset) * w1.amplitude + 160;
      double y1, y2;
      platform::wave_values(&x, 1, w1, w2, 390, &y1, &y2);
      if (same_interval(y1, exact) && same_interval(y1 - 160 + y2 - 260 + 390, exact - 160 + 260 - 260 + 390)) continue;
      ++failures;
      ADD_FAILURE() << platform::vector_isa_name(isa) << ": offset " << offset << ", " << y1 << " / " << exact;
    }
  }
  platform::use_vector_isa(platform::best_vector_isa());
}

// sin x correctly rounded, from MPFR.
double correctly_rounded(double x) {
  mpfr_t s;
  mpfr_init2(s, 300);
  mpfr_set_d(s, x, MPFR_RNDN);
  mpfr_sin(s, s, MPFR_RNDN);
  const double v = mpfr_get_d(s, MPFR_RNDN);
  mpfr_clear(s);
  return v;
}

// The page's exact steps use rounded_sine: correctly rounded at every scale, near
// multiples of pi/2, at the ends of the doubles.
TEST(RoundedSine, CorrectlyRoundedAtEveryScale) {
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> unit(1, 2);
  std::vector<double> x;
  for (int exponent = -1074; exponent <= 1023; exponent += 3)
    for (int i = 0; i < 150; ++i) x.push_back(std::ldexp(unit(random), exponent) * (i % 2 ? -1 : 1));
  for (const double k : {1.0, 2.0, 3.0, 1e6, 1e15}) {
    const double near = k * 1.5707963267948966;
    x.insert(x.end(), {near, std::nextafter(near, 0.0), std::nextafter(near, INFINITY)});
  }
  x.insert(x.end(), {6381956970095103.0 * std::ldexp(1.0, 797), DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN});
  int wrong = 0;
  for (const double v : x) {
    const double ours = platform::rounded_sine(v), exact = correctly_rounded(v);
    if (ours == exact || wrong++ >= 5) continue;
    ADD_FAILURE() << "sin " << v << ": " << ours << ", correctly rounded " << exact;
  }
  EXPECT_EQ(wrong, 0) << "of " << x.size();
}

// The certificate takes the library's sine to be within a unit in the last place of the
// true one. On the steps of the curve table it may leave to the library, and on random
// arguments of the vector sine's range, it is; it is not always the correctly rounded
// one, so where the page's correctly rounded sine takes such a step, its value may be
// the desktop's next double.
TEST(LibrarySine, WithinAUnitInTheLastPlaceWhereTheCertificateLeavesSteps) {
  std::vector<double> arguments;
  for (const CurveCase& c : curve_table()) {
    // Wider than any margin the certificate takes: every step it may leave is here.
    const double margin = 4 * ((std::fabs(c.b1) + std::fabs(c.b2)) * platform::kVectorSineBound +
                               0x1p-49 * (std::fabs(c.b1) + std::fabs(c.b2) + 1000));
    const auto near_whole = [&](double v) { return std::fabs(v - std::round(v)) <= margin; };
    const double sum = c.q1 + c.q2;
    for (double x = 0; x <= 595; x += 5 / sum) {
      const double a1 = c.q1 * 0.01 * x + c.g1 * 0.1, a2 = c.q2 * 0.01 * x + c.g2 * 0.1;
      const double y1 = std::sin(a1) * c.b1 + 160, y2 = std::sin(a2) * c.b2 + 260;
      const bool beyond = !(std::fabs(a1) <= platform::kVectorSineLimit && std::fabs(a2) <= platform::kVectorSineLimit);
      if (beyond || near_whole(y1) || near_whole(y2) || near_whole(y1 - 160 + y2 - 260 + 390))
        arguments.insert(arguments.end(), {a1, a2});
    }
  }
  ASSERT_GT(arguments.size(), 1000u);
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 100000; ++i) arguments.push_back(unit(random) * platform::kVectorSineLimit);
  int misrounded = 0;
  for (const double a : arguments) {
    if (!std::isfinite(a)) continue;
    const double library = std::sin(a), exact = correctly_rounded(a);
    misrounded += library != exact;
    ASSERT_TRUE(library == exact || library == std::nextafter(exact, INFINITY) ||
                library == std::nextafter(exact, -INFINITY))
        << "sin " << a << ": " << library << ", correctly rounded " << exact;
  }
  std::printf("the library's sine is not correctly rounded at %d of %zu arguments\n", misrounded, arguments.size());
}

TEST(VectorIsa, TheBestIsChosenAndALesserOneCanBeForced) {
  EXPECT_EQ(platform::vector_isa(), platform::best_vector_isa());
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
  platform::use_vector_isa(VectorIsa::kSse2);
  EXPECT_EQ(platform::vector_isa(), VectorIsa::kSse2);
  EXPECT_EQ(platform::best_vector_isa(),
            __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? VectorIsa::kAvx2Fma : VectorIsa::kSse2);
  platform::use_vector_isa(VectorIsa::kWasmSimd);  // not on this processor: the best stays
  EXPECT_EQ(platform::vector_isa(), platform::best_vector_isa());
#endif
}

}  // namespace
