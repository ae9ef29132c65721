/*
 * Turns colour indices into 32-bit pixels in two steps: the palette is resolved into a small
 * table, then the indices are looked up in it, by byte shuffles or by a plain loop with the same
 * result. The table is rebuilt for every frame, so a palette change recolours pixels already
 * drawn. The caret is painted into the finished frame afterwards and leaves the screen's own
 * pixels alone.
 */
#include "platform/frame.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VERTAMO_X86 1
#endif

namespace platform {
namespace {

// The 0xAARRGGBB colour of each colour index, as the palette shows it now.
void palette_lut(const Screen& s, std::uint32_t lut[kColours]) {
  for (int i = 0; i < kColours; ++i) lut[i] = shown_colour(s, i);
}

void render_portable(const std::uint32_t lut[kColours], const std::uint8_t* in, std::uint32_t* out,
                     std::size_t count) {
  // The mask keeps the lookup inside the table: a byte of 0x1F reads entry 15.
  for (std::size_t i = 0; i < count; ++i) out[i] = lut[in[i] & (kColours - 1)];
}

#ifdef VERTAMO_X86
// Sixteen pixels at a time: each byte of the 32-bit colours is looked up by a byte
// shuffle over a 16-entry table of that byte, and the four results are interleaved.
__attribute__((target("ssse3"))) void render_ssse3(const std::uint32_t lut[kColours], const std::uint8_t* in,
                                                    std::uint32_t* out, std::size_t count) {
  alignas(16) std::uint8_t planes[4][kColours];
  // A colour of 0xFF112233 puts 0x33 in plane 0, 0x22 in plane 1, 0x11 in plane 2 and 0xFF in
  // plane 3.
  for (int i = 0; i < kColours; ++i)
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<std::uint8_t>(lut[i] >> (8 * b));
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low_nibble = _mm_set1_epi8(0x0F);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    // The shuffle gives zero for an index byte with its top bit set, so the mask is needed to
    // match the plain loop.
    const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), low_nibble);
    const __m128i b = _mm_shuffle_epi8(blue, index), g = _mm_shuffle_epi8(green, index);
    const __m128i r = _mm_shuffle_epi8(red, index), a = _mm_shuffle_epi8(alpha, index);
    // Blue-green and red-alpha byte pairs are joined below as 16-bit units, giving b, g, r, a in
    // memory, which is 0xAARRGGBB in little-endian order.
    const __m128i bg_low = _mm_unpacklo_epi8(b, g), bg_high = _mm_unpackhi_epi8(b, g);
    const __m128i ra_low = _mm_unpacklo_epi8(r, a), ra_high = _mm_unpackhi_epi8(r, a);
    __m128i* dst = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(dst, _mm_unpacklo_epi16(bg_low, ra_low));
    _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(bg_low, ra_low));
    _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(bg_high, ra_high));
    _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(bg_high, ra_high));
  }
  // The plain loop takes the last count % 16 pixels, so nothing is read or written past the end.
  render_portable(lut, in + i, out + i, count - i);
}
#endif

}  // namespace

void render_frame(const Screen& s, std::uint32_t* out) {
  std::uint32_t lut[kColours];
  palette_lut(s, lut);
#ifdef VERTAMO_X86
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) {
    render_ssse3(lut, s.pixels.data(), out, s.pixels.size());
    return;
  }
#endif
  render_portable(lut, s.pixels.data(), out, s.pixels.size());
}

void render_frame_portable(const Screen& s, std::uint32_t* out) {
  std::uint32_t lut[kColours];
  palette_lut(s, lut);
  render_portable(lut, s.pixels.data(), out, s.pixels.size());
}

void overlay_caret(std::uint32_t* frame, int x, int y, std::uint32_t colour) {
  // Clipping is per pixel: with x at 636, only columns 636 to 639 are painted and nothing wraps to
  // the next row.
  for (int row = y + 14; row <= y + 15; ++row) {
    if (row < 0 || row >= kScreenHeight) continue;
    for (int col = x; col < x + 8; ++col)
      if (col >= 0 && col < kScreenWidth) frame[row * kScreenWidth + col] = colour;
  }
}

}  // namespace platform
