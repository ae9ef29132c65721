// SPDX-License-Identifier: MIT
// The waves as sound: frequencies, beats, loudness and silence of the generated samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/suono.h"

namespace {

const int kRate = campioni_al_secondo;

std::vector<short> generate(int which, double b1, double q1, double g1, double b2, double q2, double g2) {
  std::vector<short> samples;
  genera_suono(which, b1, q1, g1, b2, q2, g2, kRate, secondi_di_suono, samples);
  return samples;
}

// Frequency from the upward zero crossings, located between samples by interpolation.
double measured_hz(const std::vector<short>& s) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double t = (i - 1 + double(-s[i - 1]) / (s[i] - s[i - 1])) / kRate;
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  return crossings > 1 ? (crossings - 1) / (last - first) : 0;
}

int peak(const std::vector<short>& s) {
  int m = 0;
  for (const short v : s) m = std::max(m, std::abs(int{v}));
  return m;
}

TEST(Sound, TwoSecondsOfSamples) {
  EXPECT_EQ(generate(suono_somma, 10, 4.4, 0, 10, 4.5, 0).size(), 2u * kRate);
}

TEST(Sound, OnePulsationUnitIs100Hz) {
  struct Case {
    int which;
    double q1, g1, q2;
    double hz;
  };
  for (const Case c : {Case{suono_onda1, 4.4, 0, 1, 440}, Case{suono_onda2, 1, 0, 4.5, 450},
                       Case{suono_onda1, 1, 7, 9, 100}, Case{suono_onda1, 0.5, -3, 1, 50},
                       Case{suono_onda1, -2, 0, 1, 200}, Case{suono_onda2, 1, 0, 120, 12000}}) {
    const double hz = measured_hz(generate(c.which, 10, c.q1, c.g1, 20, c.q2, 0));
    EXPECT_NEAR(hz, c.hz, c.hz * 0.005) << c.which << " " << c.q1 << " " << c.q2;
  }
}

// The beat of 440 Hz and 450 Hz: the power of the sum swings ten times a second. Its
// millisecond averages are searched for their strongest swing between 5 and 15 Hz.
TEST(Sound, SumOf44And45BeatsTenTimesASecond) {
  const auto s = generate(suono_somma, 10, 4.4, 0, 10, 4.5, 0);
  const int block = kRate / 1000;
  std::vector<double> power(s.size() / block);
  for (std::size_t i = 0; i < s.size(); ++i) power[i / block] += double(s[i]) * s[i];
  double mean = 0;
  for (const double p : power) mean += p / power.size();
  double best_hz = 0, best = 0;
  for (double hz = 5; hz <= 15; hz += 0.01) {
    std::complex<double> sum;
    for (std::size_t k = 0; k < power.size(); ++k) sum += (power[k] - mean) * std::polar(1.0, -2 * M_PI * hz * k / 1000);
    if (std::abs(sum) > best) best = std::abs(sum), best_hz = hz;
  }
  EXPECT_NEAR(best_hz, 10, 0.1);
}

TEST(Sound, AmplitudesSetTheLoudnessAndNothingPassesFullScale) {
  struct Case {
    int which;
    double b1, b2;
    int at_least, at_most;
  };
  for (const Case c : {Case{suono_somma, 10, 10, 32700, 32767},      // in phase: the sum reaches full scale
                       Case{suono_onda1, 10, 30, 8150, 8200},       // a quarter of the two together
                       Case{suono_onda2, 10, 30, 24550, 24600},
                       Case{suono_somma, -40, 43, 32700, 32767},
                       Case{suono_somma, 1e308, 1e308, 32700, 32767},  // no overflow to infinity
                       Case{suono_somma, 1e-300, 1e-300, 32700, 32767}}) {
    const int m = peak(generate(c.which, c.b1, 2, 0, c.b2, 2, c.b1 < 0 ? 31.41592653589793 : 0));
    EXPECT_GE(m, c.at_least) << c.which << " " << c.b1 << " " << c.b2;
    EXPECT_LE(m, c.at_most) << c.which << " " << c.b1 << " " << c.b2;
  }
}

// Random waves of every loudness, of either sign and pulsation, heard alone or summed:
// away from the fades, every sample is the README's formula, one unit of pulsation
// 100 Hz and the phase 0.1 rad a unit, the two amplitudes together full scale, so that
// no sample is ever cut at full scale.
TEST(Sound, RandomWavesAreTheFormulaAndNeverClip) {
  std::mt19937_64 random(100);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double amplitudes[] = {1e-300, 1e-9, 1, 40, 1e6, 1e300};
  const double pi = 3.14159265358979323846;
  for (int round = 0; round < 60; ++round) {
    const double b1 = unit(random) * amplitudes[random() % 6], b2 = unit(random) * amplitudes[random() % 6];
    const double q1 = unit(random) * 200, q2 = round % 4 ? unit(random) * 200 : q1, g1 = unit(random) * 300;
    const double g2 = round % 4 ? unit(random) * 300 : g1 + 31.41592653589793;
    const int which = round % 3 + 1;
    SCOPED_TRACE(std::to_string(which) + ": " + std::to_string(b1) + " " + std::to_string(q1) + " " +
                 std::to_string(g1) + " " + std::to_string(b2) + " " + std::to_string(q2) + " " + std::to_string(g2));
    const auto samples = generate(which, b1, q1, g1, b2, q2, g2);
    const long double loudest = std::fabs(static_cast<long double>(b1)) + std::fabs(static_cast<long double>(b2));
    for (std::size_t i = kRate / 10; i < samples.size() - kRate / 10; i += 7) {
      const long double t = static_cast<long double>(i) / kRate;
      long double v = 0;
      if (which != suono_onda2) v += b1 * std::sin(static_cast<double>(2 * pi * 100 * q1 * t + g1 * 0.1));
      if (which != suono_onda1) v += b2 * std::sin(static_cast<double>(2 * pi * 100 * q2 * t + g2 * 0.1));
      const long double expected = 32767 * v / loudest;
      ASSERT_LE(std::fabs(expected), 32767.5L);
      ASSERT_NEAR(static_cast<double>(samples[i]), static_cast<double>(expected), 1.0) << "sample " << i;
    }
  }
}

TEST(Sound, OppositePhasesCancel) {
  // A phase difference of 31.4 units is 3.14 rad, within a thousandth of half a turn.
  EXPECT_LE(peak(generate(suono_somma, 10, 4.4, 0, 10, 4.4, 31.4)), 40);
  EXPECT_GE(peak(generate(suono_onda2, 10, 4.4, 0, 10, 4.4, 31.4)), 16000);
}

TEST(Sound, SilentWhereThereIsNothingToHear) {
  const double inf = INFINITY, nan = NAN;
  struct Case {
    double b1, q1, g1;
  };
  for (const Case c : {Case{0, 4.4, 0}, Case{inf, 4.4, 0}, Case{nan, 4.4, 0}, Case{10, nan, 0}, Case{10, inf, 0},
                       Case{10, 4.4, inf}, Case{10, 240, 0} /* 24 kHz: half the sample rate */}) {
    const auto s = generate(suono_onda1, c.b1, c.q1, c.g1, 0, 1, 0);
    EXPECT_EQ(peak(s), 0) << c.b1 << " " << c.q1 << " " << c.g1;
  }
}

TEST(Sound, StartsAndEndsAtSilence) {
  const auto s = generate(suono_onda1, 10, 4.4, 15.707963267948966, 0, 1, 0);  // starting at a crest
  EXPECT_LE(std::abs(int{s.front()}), 200);
  EXPECT_LE(std::abs(int{s.back()}), 200);
  EXPECT_GE(peak(s), 32000);
}

}  // namespace
