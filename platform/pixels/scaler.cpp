// SPDX-License-Identifier: MIT
#include "platform/pixels/scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/pixels/screen.h"

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define VERTAMO_SCALER_AVX2 1
#endif

namespace platform {
namespace {

constexpr int kLongestExpandedRun = 4;

// Whether fewer than `most` source pixels of a row differ from the next; counted a
// stretch at a time, so that a row of many edges stops early.
bool fewer_edges(const std::uint8_t* indices, int most) {
  int count = 0;
  for (int start = 0; start + 1 < kScreenWidth; start += 64) {
    const int end = std::min(start + 64, kScreenWidth - 1);
    for (int x = start; x < end; ++x) count += indices[x] != indices[x + 1];
    if (count >= most) return false;
  }
  return true;
}

// A tap's weight as the mixing loops take it, in 128ths.
std::uint8_t weight128(int weight) { return static_cast<std::uint8_t>(weight >> 1); }

// a + (b - a) w / 128 for each of the four bytes.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 128 - w;
  const std::uint32_t low = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 7) & 0x00FF00FFu;
  const std::uint32_t high = ((((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) << 1) & 0xFF00FF00u;
  return low | high;
}

// Each of `count` pixels K times over.
template <int K>
void expand(std::uint32_t* out, const std::uint32_t* in, int count) {
  for (int j = 0; j < count; ++j)
    for (int t = 0; t < K; ++t) out[K * j + t] = in[j];
}

// Each of `count` pixels runs[j] (at most K) times over: K stores each, the next pixel
// overwriting what goes past its run. `out` has room for K - 1 more.
template <int K>
void expand_runs(std::uint32_t* out, const std::uint32_t* in, const std::uint8_t* runs, int count) {
  for (int j = 0; j < count; ++j) {
    for (int t = 0; t < K; ++t) out[t] = in[j];
    out += runs[j];
  }
}

// Rows of pixels mixed as a + (b - a) w / 128, byte by byte, in 16-bit arithmetic so
// that the loop runs on vector registers.
void mix_rows(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint8_t w, int count) {
  const auto* __restrict pa = reinterpret_cast<const std::uint8_t*>(a);
  const auto* __restrict pb = reinterpret_cast<const std::uint8_t*>(b);
  auto* __restrict po = reinterpret_cast<std::uint8_t*>(out);
  const std::size_t bytes = static_cast<std::size_t>(count) * 4;
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::int16_t d = static_cast<std::int16_t>(pb[i] - pa[i]);
    po[i] = static_cast<std::uint8_t>(pa[i] + static_cast<std::int16_t>(static_cast<std::int16_t>(d * w) >> 7));
  }
}

#ifdef VERTAMO_SCALER_AVX2
bool has_avx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

// The same mix on AVX2 registers, 32 bytes a step, the rest one byte at a time.
__attribute__((target("avx2"))) void mix_rows_avx2(std::uint32_t* out, const std::uint32_t* a,
                                                   const std::uint32_t* b, std::uint8_t w, int count) {
  const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
  const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
  auto* po = reinterpret_cast<std::uint8_t*>(out);
  const std::size_t bytes = static_cast<std::size_t>(count) * 4;
  const __m256i weight = _mm256_set1_epi16(w), zero = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pa + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb + i));
    const __m256i a_low = _mm256_unpacklo_epi8(va, zero), a_high = _mm256_unpackhi_epi8(va, zero);
    const __m256i d_low = _mm256_sub_epi16(_mm256_unpacklo_epi8(vb, zero), a_low);
    const __m256i d_high = _mm256_sub_epi16(_mm256_unpackhi_epi8(vb, zero), a_high);
    const __m256i low = _mm256_add_epi16(a_low, _mm256_srai_epi16(_mm256_mullo_epi16(d_low, weight), 7));
    const __m256i high = _mm256_add_epi16(a_high, _mm256_srai_epi16(_mm256_mullo_epi16(d_high, weight), 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(po + i), _mm256_packus_epi16(low, high));
  }
  for (; i < bytes; ++i) {
    const std::int16_t d = static_cast<std::int16_t>(pb[i] - pa[i]);
    po[i] = static_cast<std::uint8_t>(pa[i] + static_cast<std::int16_t>(static_cast<std::int16_t>(d * w) >> 7));
  }
}

// Eight output pixels from eight source pixels at `in`: each picks its pixel a and the
// next one b by index, and mixes them byte by byte as a + (b - a) w / 128 in 16 bits,
// exactly as blend does.
__attribute__((target("avx2"))) inline void blend8(const std::uint32_t* in, const std::int32_t* index,
                                                   const std::uint32_t* weight, std::uint32_t* out) {
  const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i ia = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
  const __m256i a = _mm256_permutevar8x32_epi32(source, ia);
  const __m256i b = _mm256_permutevar8x32_epi32(source, _mm256_add_epi32(ia, _mm256_set1_epi32(1)));
  const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a_low = _mm256_unpacklo_epi8(a, zero), a_high = _mm256_unpackhi_epi8(a, zero);
  const __m256i d_low = _mm256_sub_epi16(_mm256_unpacklo_epi8(b, zero), a_low);
  const __m256i d_high = _mm256_sub_epi16(_mm256_unpackhi_epi8(b, zero), a_high);
  const __m256i low = _mm256_add_epi16(a_low, _mm256_srai_epi16(_mm256_mullo_epi16(d_low, _mm256_unpacklo_epi32(w, w)), 7));
  const __m256i high =
      _mm256_add_epi16(a_high, _mm256_srai_epi16(_mm256_mullo_epi16(d_high, _mm256_unpackhi_epi32(w, w)), 7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(low, high));
}

// Blocks first to last (each eight output columns), written from `out`; a block whose
// source pixels do not fit one vector is mixed one pixel at a time.
__attribute__((target("avx2"))) void blend_blocks_avx2(const std::uint32_t* in, const int* base,
                                                       const std::int32_t* index, const std::uint32_t* weight,
                                                       const std::uint8_t* fits, int first, int last,
                                                       std::uint32_t* out) {
  for (int k = first; k <= last; ++k, out += 8) {
    if (fits[k]) {
      blend8(in + base[k], index + 8 * k, weight + 8 * k, out);
      continue;
    }
    for (int j = 0; j < 8; ++j) {
      const std::uint32_t a = in[base[k] + index[8 * k + j]], b = in[base[k] + index[8 * k + j] + 1];
      out[j] = blend(a, b, weight[8 * k + j] & 0xFFFF);
    }
  }
}
#endif

// One axis of the picture at `size` output pixels for `screen` source pixels.
int along(int position, int start, int size, int screen) {
  if (size <= 0) return 0;
  const long long offset = std::clamp(position - start, 0, size - 1);
  return static_cast<int>((2 * offset + 1) * screen / (2LL * size));
}

// Per source pixel: the first output pixel that reads it or any later one, and the
// last that reads it or any earlier one.
void readers(const std::vector<Tap>& taps, int source, std::vector<int>& first, std::vector<int>& last) {
  const int output = static_cast<int>(taps.size());
  first.assign(static_cast<std::size_t>(source), output);
  last.assign(static_cast<std::size_t>(source), -1);
  int j = 0;
  for (int i = 0; i < output; ++i)
    for (const int top = taps[i].from + (taps[i].weight > 0 ? 1 : 0); j <= top; ++j) first[j] = i;
  j = source - 1;
  for (int i = output - 1; i >= 0; --i)
    for (; j >= taps[i].from; --j) last[j] = i;
}

}  // namespace

Placement place(int window_width, int window_height, ScaleMode mode) {
  const int w = std::max(window_width, 0), h = std::max(window_height, 0);
  const int whole = std::min(w / kScreenWidth, h / kScreenHeight);
  int pw, ph;
  if (mode == ScaleMode::kWhole && whole >= 1) {
    pw = kScreenWidth * whole;
    ph = kScreenHeight * whole;
  } else if (static_cast<long long>(w) * kScreenHeight <= static_cast<long long>(h) * kScreenWidth) {
    pw = w;
    ph = static_cast<int>(static_cast<long long>(w) * kScreenHeight / kScreenWidth);
  } else {
    ph = h;
    pw = static_cast<int>(static_cast<long long>(h) * kScreenWidth / kScreenHeight);
  }
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

std::vector<Tap> axis_taps(int source, int output) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(output, 0)));
  const long long s = source, o = output;
  for (long long i = 0; i < o; ++i) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    if (o >= s) {
      // Output pixel i covers source [i s / o, (i + 1) s / o): pixel `from`, and the
      // next one over the part past its right edge.
      t.from = static_cast<int>(i * s / o);
      const long long past = (i + 1) * s - (t.from + 1) * o;  // in 1/s of an output pixel
      if (past > 0) t.weight = static_cast<int>((256 * past + s / 2) / s);
    } else {
      // The output pixel's middle, (2i + 1) s / 2o - 1/2 in source pixels.
      const long long at = (2 * i + 1) * s - o;
      t.from = static_cast<int>(at / (2 * o));
      t.weight = static_cast<int>((256 * (at % (2 * o)) + o) / (2 * o));
    }
    if (t.weight >= 256) ++t.from, t.weight = 0;
    if (t.from >= source - 1) t.from = source - 1, t.weight = 0;
  }
  return taps;
}

bool window_to_screen(const Placement& p, int x, int y, int& sx, int& sy) {
  sx = along(x, p.x, p.width, kScreenWidth);
  sy = along(y, p.y, p.height, kScreenHeight);
  return x >= p.x && x - p.x < p.width && y >= p.y && y - p.y < p.height;
}

void screen_to_window(const Placement& p, int sx, int sy, int& x, int& y) {
  x = p.x + static_cast<int>((2LL * sx + 1) * p.width / (2 * kScreenWidth));
  y = p.y + static_cast<int>((2LL * sy + 1) * p.height / (2 * kScreenHeight));
}

void Scaler::resize(int width, int height) {
  width = std::max(width, 0), height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  columns_ = axis_taps(kScreenWidth, width);
  rows_ = axis_taps(kScreenHeight, height);
  readers(columns_, kScreenWidth, first_column_, last_column_);
  readers(rows_, kScreenHeight, first_row_, last_row_);
  source_row_.resize(kScreenWidth + 8);  // a vector of eight source pixels may start at the last
  for (auto& row : scaled_) row.resize(static_cast<std::size_t>(width) + kLongestExpandedRun);
  for (auto& row : scaled_indices_) row.resize(kScreenWidth);
  column_from_.resize(static_cast<std::size_t>(width));
  blended_.clear();
  for (int i = 0; i < width; ++i) {
    column_from_[i] = static_cast<std::uint16_t>(columns_[i].from);
    if (columns_[i].weight > 0) blended_.push_back({i, columns_[i].from, weight128(columns_[i].weight)});
  }
  whole_columns_ = width % kScreenWidth == 0 ? width / kScreenWidth : 0;
  // How many columns show each source pixel as the nearest.
  std::vector<int> runs(kScreenWidth, 0);
  for (int i = 0; i < width; ++i) ++runs[columns_[i].from];
  longest_run_ = *std::max_element(runs.begin(), runs.end());
  column_runs_.assign(runs.begin(), runs.end());
  if (longest_run_ > kLongestExpandedRun) longest_run_ = 0;
  nearest_first_.assign(kScreenWidth, width);
  nearest_last_.assign(kScreenWidth, -1);
  blended_at_.assign(kScreenWidth, -1);
  for (int i = 0; i < width; ++i) {
    const int j = columns_[i].from;
    nearest_first_[j] = std::min(nearest_first_[j], i);
    nearest_last_[j] = std::max(nearest_last_[j], i);
  }
  for (std::size_t k = 0; k < blended_.size(); ++k) blended_at_[blended_[k].from] = static_cast<int>(k);
  const int blocks = width / 8;
  block_base_.assign(static_cast<std::size_t>(blocks), 0);
  block_index_.assign(static_cast<std::size_t>(blocks) * 8, 0);
  block_weight_.assign(static_cast<std::size_t>(blocks) * 8, 0);
  block_fits_.assign(static_cast<std::size_t>(blocks), 1);
  for (int k = 0; k < blocks; ++k) {
    block_base_[k] = columns_[8 * k].from;
    for (int j = 0; j < 8; ++j) {
      const Tap& t = columns_[8 * k + j];
      const int index = t.from - block_base_[k];
      const std::uint32_t w = weight128(t.weight);
      block_index_[8 * k + j] = index;
      block_weight_[8 * k + j] = w | w << 16;
      if (index + (w > 0 ? 1 : 0) > 7) block_fits_[k] = 0;
    }
  }
  use_vector_blend(true);
}

void Scaler::use_vector_blend(bool on) {
#ifdef VERTAMO_SCALER_AVX2
  vector_blend_ = on && has_avx2();
#else
  vector_blend_ = on && false;
#endif
}

void Scaler::blend_columns(const std::uint32_t* in, int left, int right, std::uint32_t* out) const {
  auto one = [&](int c) {
    const Tap& t = columns_[c];
    const std::uint32_t a = in[t.from];
    out[c - left] = t.weight > 0 ? blend(a, in[t.from + 1], weight128(t.weight)) : a;
  };
  int c = left;
#ifdef VERTAMO_SCALER_AVX2
  for (; c <= right && c % 8 != 0; ++c) one(c);
  const int blocks = (right + 1 - c) / 8;
  if (blocks > 0) {
    blend_blocks_avx2(in, block_base_.data(), block_index_.data(), block_weight_.data(), block_fits_.data(), c / 8,
                      c / 8 + blocks - 1, out + (c - left));
    c += 8 * blocks;
  }
#endif
  for (; c <= right; ++c) one(c);
}

const std::uint32_t* Scaler::scaled_row(const Frame& frame, const std::uint32_t colours[kColours], int row, int left,
                                        int right, int slot) {
  std::uint32_t* out = scaled_[slot].data();
  if (scaled_source_[slot] == row) return out;
  // Screens repeat rows (backgrounds, panels) and runs of pixels: a row of the same pixels as one scaled
  // before, with no caret in either, is taken as it is.
  const std::uint8_t* indices = frame.screen->pixels.data() + row * kScreenWidth;
  const Rect caret = frame.caret ? caret_area(frame.caret_x, frame.caret_y) : Rect{};
  const bool plain = caret.empty() || row < caret.top || row > caret.bottom;
  const int other = 1 - slot;
  scaled_source_[slot] = row;
  if (plain && scaled_plain_[slot] && std::memcmp(scaled_indices_[slot].data(), indices, kScreenWidth) == 0)
    return out;
  scaled_plain_[slot] = plain;
  std::memcpy(scaled_indices_[slot].data(), indices, kScreenWidth);
  if (plain && scaled_plain_[other] && scaled_source_[other] >= 0 &&
      std::memcmp(scaled_indices_[other].data(), indices, kScreenWidth) == 0) {
    std::memcpy(out, scaled_[other].data(), static_cast<std::size_t>(right - left + 1) * sizeof(std::uint32_t));
    return out;
  }
  if (!vector_blend_ && plain && width_ >= kScreenWidth && whole_columns_ == 0 && fewer_edges(indices, kScreenWidth / 2)) {
    scale_runs(indices, colours, left, right, out);
    return out;
  }
  const Tap& last = columns_[right];
  const Rect span{columns_[left].from, row, last.from + (last.weight > 0 ? 1 : 0), row};
  // One row: a pitch of 0 puts it at the start of the buffer.
  convert_area(frame, colours, span, source_row_.data(), 0);
  const std::uint32_t* in = source_row_.data();
  const int count = right - left + 1;
  if (vector_blend_ && whole_columns_ == 0) {
    blend_columns(in, left, right, out);
    return out;
  }
  if (whole_columns_ == 2 && left % 2 == 0 && count % 2 == 0) {
    expand<2>(out, in + left / 2, count / 2);
  } else if (whole_columns_ == 3 && left % 3 == 0 && count % 3 == 0) {
    expand<3>(out, in + left / 3, count / 3);
  } else if (left == 0 && right == width_ - 1 && longest_run_ == 2) {
    expand_runs<2>(out, in, column_runs_.data(), kScreenWidth);
  } else if (left == 0 && right == width_ - 1 && longest_run_ == 3) {
    expand_runs<3>(out, in, column_runs_.data(), kScreenWidth);
  } else if (left == 0 && right == width_ - 1 && longest_run_ == 4) {
    expand_runs<4>(out, in, column_runs_.data(), kScreenWidth);
  } else {
    const std::uint16_t* from = &column_from_[static_cast<std::size_t>(left)];
    for (int i = 0; i < count; ++i) out[i] = in[from[i]];
  }
  // The columns that straddle two source pixels, mixed over the nearest pixel.
  const std::size_t first = static_cast<std::size_t>(
      std::lower_bound(blended_.begin(), blended_.end(), Blended{left, 0, 0},
                       [](const Blended& a, const Blended& b) { return a.column < b.column; }) -
      blended_.begin());
  for (std::size_t k = first; k < blended_.size() && blended_[k].column <= right; ++k) {
    const Blended& c = blended_[k];
    const std::uint32_t a = in[c.from], b = in[c.from + 1];
    if (a != b) out[c.column - left] = blend(a, b, c.weight);
  }
  return out;
}

void Scaler::scale_runs(const std::uint8_t* indices, const std::uint32_t colours[kColours], int left, int right,
                        std::uint32_t* out) {
  const int last = column_from_[static_cast<std::size_t>(right)];
  for (int j = column_from_[static_cast<std::size_t>(left)]; j <= last;) {
    const std::uint8_t index = indices[j];
    int k = j;
    while (k < last && indices[k + 1] == index) ++k;
    const std::uint32_t colour = colours[index & (kColours - 1)];
    const int from = std::max(nearest_first_[j], left), to = std::min(nearest_last_[k], right);
    std::fill(out + (from - left), out + (to - left) + 1, colour);
    // The column over the edge to the next run mixes in its colour.
    const int edge = blended_at_[k];
    if (edge >= 0) {
      const Blended& c = blended_[static_cast<std::size_t>(edge)];
      const std::uint8_t next = indices[k + 1];
      if (c.column >= left && c.column <= right && next != index)
        out[c.column - left] = blend(colour, colours[next & (kColours - 1)], c.weight);
    }
    j = k + 1;
  }
}

Rect Scaler::scale(const Frame& frame, const std::uint32_t colours[kColours], Rect changed, std::uint32_t* out,
                   std::ptrdiff_t pitch) {
  const Rect r = changed.clipped(Screen::kWhole);
  if (r.empty() || width_ == 0 || height_ == 0) return {};
  const Rect o{first_column_[r.left], first_row_[r.top], last_column_[r.right], last_row_[r.bottom]};
  if (o.empty()) return {};
  scaled_source_[0] = scaled_source_[1] = -1;
  scaled_plain_[0] = scaled_plain_[1] = false;
  const int count = o.width();
  for (int y = o.top; y <= o.bottom; ++y) {
    const Tap& t = rows_[y];
    std::uint32_t* target = out + y * pitch + o.left;
    const std::uint32_t* a = scaled_row(frame, colours, t.from, o.left, o.right, t.from & 1);
    if (t.weight == 0) {
      std::memcpy(target, a, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    } else {
      const std::uint32_t* b = scaled_row(frame, colours, t.from + 1, o.left, o.right, (t.from + 1) & 1);
      // Two rows of the same pixels mix to the same row.
      if (scaled_plain_[0] && scaled_plain_[1] &&
          std::memcmp(scaled_indices_[0].data(), scaled_indices_[1].data(), kScreenWidth) == 0)
        std::memcpy(target, a, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
#ifdef VERTAMO_SCALER_AVX2
      else if (vector_blend_)
        mix_rows_avx2(target, a, b, weight128(t.weight), count);
#endif
      else
        mix_rows(target, a, b, weight128(t.weight), count);
    }
  }
  return o;
}

}  // namespace platform
