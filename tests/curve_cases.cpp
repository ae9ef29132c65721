// SPDX-License-Identifier: MIT
// The plots of the curve table, one line per case with a hash of the plotted screen.
// The same program runs natively and, built for the page, under node: both must print
// the same hashes.
#include <cstdint>
#include <cstdio>

#include "app/curva.h"
#include "app/onde.h"
#include "curve_table.h"
#include "platform/pixels/screen.h"

namespace {

// FNV-1a over the colour indices.
std::uint64_t screen_hash() {
  std::uint64_t h = 1469598103934665603ULL;
  for (const std::uint8_t p : platform::screen().pixels) h = (h ^ p) * 1099511628211ULL;
  return h;
}

}  // namespace

int main() {
  int index = 0;
  for (const CurveCase& c : curve_table()) {
    platform::reset_screen(platform::screen());
    piano_onda();
    passata_esatta(c.b1, c.q1, c.g1, c.b2, c.q2, c.g2, 6, 8, 10);
    std::printf("case %d hash %016llx\n", index++, static_cast<unsigned long long>(screen_hash()));
  }
  return 0;
}
