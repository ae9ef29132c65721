// SPDX-License-Identifier: MIT
#include "app/suono.h"

#include <algorithm>
#include <cmath>

#include "app/onde.h"
#include "platform/pc/audio.h"

namespace {

// Turns the two waves into 16-bit samples and plays them, or stops them when the same key comes
// again. suona passes the current values to genera_suono, which weighs each wave with peso, adds
// the sines and shapes the ends. quale_suona keeps the last choice between presses.
const double pi = 3.14159265358979323846;
// Pixel della curva per secondo di suono: 0,01 rad per pixel per unita' di pulsazione
// danno 100 Hz per unita'.
const double pixel_al_secondo = 2 * pi * 100 / 0.01;
// Rampa all'inizio e alla fine, contro lo scatto dell'altoparlante.
const double secondi_di_rampa = 0.005;

// Not reset when a sound ends by itself, so it counts only together with samples_playing().
int quale_suona = 0;

// Peso di un'onda: 0 se non si puo' suonare.
double peso(double b, double q, double g, double massimo, int frequenza) {
  if (!std::isfinite(q) || !std::isfinite(g)) return 0;
  // At 48000 samples per second the limit is 24000 Hz, so a pulsation of 240 or more is silent.
  if (std::fabs(q) * 100 >= frequenza / 2.0) return 0;
  return b / massimo;
}

}  // namespace

void genera_suono(int quale, double b1, double q1, double g1, double b2, double q2, double g2,
                  int frequenza, double secondi, std::vector<short>& campioni) {
  campioni.clear();
  if (frequenza <= 0 || !(secondi > 0)) return;
  const long n = std::lround(secondi * frequenza);
  // Filled with zeros before the amplitude test, so two null amplitudes give silence of the full
  // length.
  campioni.assign(static_cast<std::size_t>(n), 0);
  const double massimo = std::max(std::fabs(b1), std::fabs(b2));
  if (!(massimo > 0) || !std::isfinite(massimo)) return;
  const double w1 = quale == suono_onda2 ? 0 : peso(b1, q1, g1, massimo, frequenza);
  const double w2 = quale == suono_onda1 ? 0 : peso(b2, q2, g2, massimo, frequenza);
  // Both amplitudes count even when one wave plays: with 30 and 25 the scale is 32767 / 1.833,
  // about 17873, and wave 1 alone keeps the loudness it has in the sum.
  const double scala = 32767 / (std::fabs(b1) / massimo + std::fabs(b2) / massimo);
  const long rampa = std::max(1L, std::lround(secondi_di_rampa * frequenza));
  for (long i = 0; i < n; ++i) {
    const double x = pixel_al_secondo * i / frequenza;
    double v = 0;
    if (w1 != 0) v += std::sin(q1 * 0.01 * x + g1 * 0.1) * w1;
    if (w2 != 0) v += std::sin(q2 * 0.01 * x + g2 * 0.1) * w2;
    // With a ramp of 240 samples the first and the last sample both get 1/240 of their height.
    const double inviluppo = std::min({1.0, (i + 1.0) / rampa, static_cast<double>(n - i) / rampa});
    campioni[static_cast<std::size_t>(i)] = (short)std::lround(std::clamp(v * scala * inviluppo, -32767.0, 32767.0));
  }
}

void suona(int quale) {
  if (platform::samples_playing() && quale == quale_suona) {
    platform::stop_samples();
    quale_suona = 0;
    return;
  }
  std::vector<short> campioni;
  genera_suono(quale, a1, p1, f1, a2, p2, f2, campioni_al_secondo, secondi_di_suono, campioni);
  platform::play_samples(campioni, campioni_al_secondo);
  quale_suona = quale;
}
