// SPDX-License-Identifier: MIT
// Showing the 640 x 480 screen in a window of any size: where the picture goes, the
// scaled pixels of a changed area, and window positions back to screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pixels/frame.h"
#include "platform/pixels/rect.h"

namespace platform {

enum class ScaleMode {
  kFill,   // the largest picture that fits, at any scale
  kWhole,  // the largest whole-number scale that fits
};

// The picture's place in the window, in window pixels.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Placement& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// The picture keeps the screen's 4:3 shape and is centred, black bars around it. In
// whole mode a window too small for 1x gets the fill picture, so nothing is cut off.
Placement place(int window_width, int window_height, ScaleMode mode);

// Which source pixels make one output pixel along one axis: `from`, blended with
// `from + 1` by `weight` / 256 (0: the source pixel alone).
struct Tap {
  int from = 0;
  int weight = 0;
};

// The taps of every output pixel of an axis of `source` pixels shown as `output`. At
// one or more output pixels per source pixel each output pixel takes the source pixels
// under it by how much of it they cover: exact at whole scales, and elsewhere every
// edge is blended in at most one output pixel. Below 1x it samples linearly.
std::vector<Tap> axis_taps(int source, int output);

// The screen pixel under window pixel (x, y), and whether (x, y) is on the picture at
// all; positions in the bars give the nearest edge pixel and false.
bool window_to_screen(const Placement& p, int x, int y, int& sx, int& sy);

// The window pixel that shows the middle of screen pixel (sx, sy).
void screen_to_window(const Placement& p, int sx, int sy, int& x, int& y);

// Scales frames into a picture of a given size, with tables built once per size.
class Scaler {
 public:
  // Sets the picture's size; the tables are rebuilt only when it changes.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Writes the picture pixels that the screen area `changed` shows into `out` (the
  // picture's top-left pixel, `pitch` pixels from one row to the next), colours as
  // `colours` gives each index. Returns the picture rectangle written.
  Rect scale(const Frame& frame, const std::uint32_t colours[kColours], Rect changed, std::uint32_t* out,
             std::ptrdiff_t pitch);

  // Whether the blends run on AVX2 vector registers (where the processor has them);
  // off, every pixel is mixed one at a time. The pixels are the same either way.
  void use_vector_blend(bool on);
  bool vector_blend() const { return vector_blend_; }

 private:
  // The horizontally scaled output columns [left, right] of screen row `row`.
  const std::uint32_t* scaled_row(const Frame& frame, const std::uint32_t colours[kColours], int row, int left,
                                  int right, int slot);

  // The same for a row without the caret at one or more columns per source pixel: each
  // run of equal source pixels is filled at once, and only the edges between runs mixed.
  void scale_runs(const std::uint8_t* indices, const std::uint32_t colours[kColours], int left, int right,
                  std::uint32_t* out);

  // Output columns [left, right] of a converted source row `in`, each from its tap.
  void blend_columns(const std::uint32_t* in, int left, int right, std::uint32_t* out) const;

  int width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  // For each source pixel, the first and last output pixel that reads it.
  std::vector<int> first_column_, last_column_, first_row_, last_row_;
  std::vector<std::uint32_t> source_row_;  // one more than a row: a tap's second pixel may be past its end
  std::vector<std::uint16_t> column_from_;   // each column's nearest source pixel
  struct Blended {
    int column, from;
    std::uint32_t weight;  // in 128ths
  };
  std::vector<Blended> blended_;  // the columns whose tap mixes two pixels
  int whole_columns_ = 0;                    // the whole-number horizontal scale, if any
  std::vector<std::uint8_t> column_runs_;    // how many columns show each source pixel
  int longest_run_ = 0;                      // the longest of them, when short
  // Per source pixel: the first and last column that shows it as the nearest, and the
  // column (in blended_) over its right edge, or -1.
  std::vector<int> nearest_first_, nearest_last_, blended_at_;
  // Per block of eight output columns from column 0: the first source pixel they read,
  // each column's source pixel from there, its weight in 128ths twice in 32 bits, and
  // whether the block's source pixels (and the next ones its blends read) are at most
  // eight, so that one vector of source pixels holds them all.
  std::vector<int> block_base_;
  std::vector<std::int32_t> block_index_;
  std::vector<std::uint32_t> block_weight_;
  std::vector<std::uint8_t> block_fits_;
  bool vector_blend_ = false;
  std::vector<std::uint32_t> scaled_[2];
  int scaled_source_[2] = {-1, -1};
  std::vector<std::uint8_t> scaled_indices_[2];  // the screen row each was scaled from
  bool scaled_plain_[2] = {false, false};        // and whether without the caret
};

}  // namespace platform
