// SPDX-License-Identifier: MIT
#include "platform/pixels/frame.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Turns colour indices into 32-bit pixels through a 16-entry table. render_frame and convert_area
// go through render_run, which picks the byte-shuffle path or the plain loop, while
// render_frame_portable goes straight to the loop. convert_area works row by row on a clipped
// rectangle and paints the caret over the pixels just written.
#define VERTAMO_X86 1
#endif

namespace platform {
namespace {

// The 0xAARRGGBB colour of each colour index, as the palette shows it now.
void palette_lut(const Screen& s, std::uint32_t lut[kColours]) { shown_colours(s, lut); }

void render_portable(const std::uint32_t lut[kColours], const std::uint8_t* in, std::uint32_t* out,
                     std::size_t count) {
  // The mask keeps the read inside the table: a byte of 0x1F uses entry 15.
  for (std::size_t i = 0; i < count; ++i) out[i] = lut[in[i] & (kColours - 1)];
}

#ifdef VERTAMO_X86
// Sixteen pixels at a time: each byte of the 32-bit colours is looked up by a byte
// shuffle over a 16-entry table of that byte, and the four results are interleaved.
__attribute__((target("ssse3"))) void render_ssse3(const std::uint32_t lut[kColours], const std::uint8_t* in,
                                                    std::uint32_t* out, std::size_t count) {
  alignas(16) std::uint8_t planes[4][kColours];
  // Plane b holds byte b of each colour: 0xFF123456 puts 0x56, 0x34, 0x12 and 0xFF in planes 0 to
  // 3.
  for (int i = 0; i < kColours; ++i)
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<std::uint8_t>(lut[i] >> (8 * b));
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low_nibble = _mm_set1_epi8(0x0F);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    // Without the mask, the shuffle would give 0 for an index byte whose top bit is set.
    const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), low_nibble);
    const __m128i b = _mm_shuffle_epi8(blue, index), g = _mm_shuffle_epi8(green, index);
    const __m128i r = _mm_shuffle_epi8(red, index), a = _mm_shuffle_epi8(alpha, index);
    const __m128i bg_low = _mm_unpacklo_epi8(b, g), bg_high = _mm_unpackhi_epi8(b, g);
    const __m128i ra_low = _mm_unpacklo_epi8(r, a), ra_high = _mm_unpackhi_epi8(r, a);
    __m128i* dst = reinterpret_cast<__m128i*>(out + i);
    // Interleaving bytes and then 16-bit pairs leaves each pixel as b, g, r, a in memory, which is
    // the table's value on a little-endian processor. Each store holds four pixels, in order.
    _mm_storeu_si128(dst, _mm_unpacklo_epi16(bg_low, ra_low));
    _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(bg_low, ra_low));
    _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(bg_high, ra_high));
    _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(bg_high, ra_high));
  }
  // The loop leaves up to 15 pixels: of 35, it converts 32 and this call the last 3.
  render_portable(lut, in + i, out + i, count - i);
}
#endif

// A run of `count` pixels through the fastest path there is.
void render_run(const std::uint32_t lut[kColours], const std::uint8_t* in, std::uint32_t* out, std::size_t count) {
#ifdef VERTAMO_X86
  // Static, so the processor is asked only on the first call.
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) {
    render_ssse3(lut, in, out, count);
    return;
  }
#endif
  render_portable(lut, in, out, count);
}

}  // namespace

void shown_colours(const Screen& s, std::uint32_t out[kColours]) {
  for (int i = 0; i < kColours; ++i) out[i] = shown_colour(s, i);
}

Rect caret_area(int caret_x, int caret_y) { return Rect{caret_x, caret_y + 14, caret_x + 7, caret_y + 15}; }

void convert_area(const Frame& f, const std::uint32_t colours[kColours], Rect area, std::uint32_t* out,
                  std::ptrdiff_t pitch) {
  const Rect r = area.clipped(Screen::kWhole);
  if (r.empty()) return;
  // Clipped to r, so the caret never marks pixels outside the area being converted.
  const Rect caret = f.caret ? caret_area(f.caret_x, f.caret_y).clipped(r) : Rect{};
  for (int y = r.top; y <= r.bottom; ++y) {
    // `out` is the picture's top-left pixel, not the area's, so screen coordinates index it
    // directly.
    std::uint32_t* row = out + y * pitch;
    render_run(colours, f.screen->pixels.data() + y * kScreenWidth + r.left, row + r.left,
               static_cast<std::size_t>(r.width()));
    if (!caret.empty() && y >= caret.top && y <= caret.bottom)
      for (int x = caret.left; x <= caret.right; ++x) row[x] = colours[kCaretColour];
  }
}

void render_frame(const Screen& s, std::uint32_t* out) {
  std::uint32_t lut[kColours];
  palette_lut(s, lut);
  // The screen is converted as one run, so `out` must have no gap between rows.
  render_run(lut, s.pixels.data(), out, s.pixels.size());
}

void render_frame_portable(const Screen& s, std::uint32_t* out) {
  std::uint32_t lut[kColours];
  palette_lut(s, lut);
  render_portable(lut, s.pixels.data(), out, s.pixels.size());
}

}  // namespace platform
