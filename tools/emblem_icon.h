// SPDX-License-Identifier: MIT
// The program's corner emblem as an application icon of any size.
#pragma once

#include <cstdint>
#include <vector>

// The emblem's badge is this many pixels wide and high.
constexpr int kEmblemSize = 25;

// Draws the emblem on the screen (graphics must be started) and returns its badge,
// kEmblemSize x kEmblemSize 0xAARRGGBB pixels, transparent outside the badge.
std::vector<std::uint32_t> emblem_picture();

// `picture` (`from` x `from` pixels) resampled to `to` x `to`: each new pixel is the
// average of the area of the picture it covers, weighted by alpha.
std::vector<std::uint32_t> scale_picture(const std::vector<std::uint32_t>& picture, int from, int to);
