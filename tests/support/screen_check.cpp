#include "support/screen_check.h"

#include "platform/png_writer.h"
#include "platform/screen.h"

std::vector<std::uint8_t> current_indices() {
  const auto& p = platform::screen().pixels;
  return {p.begin(), p.end()};
}

::testing::AssertionResult same_screen(const std::vector<std::uint8_t>& expected,
                                       const std::vector<std::uint8_t>& actual, const std::string& name) {
  if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "screen sizes differ";
  std::size_t differing = 0, first = 0;
  std::vector<std::uint32_t> diff(actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const std::uint32_t dim = 0xFF000000u | (0x101010u * (actual[i] * 8u));
    diff[i] = dim;
    if (expected[i] != actual[i]) {
      if (differing++ == 0) first = i;
      diff[i] = 0xFFFF00FFu;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  platform::write_png(name + "-diff.png", diff.data(), platform::kScreenWidth, platform::kScreenHeight);
  return ::testing::AssertionFailure()
         << differing << " pixels differ; first at (" << first % platform::kScreenWidth << ", "
         << first / platform::kScreenWidth << "): expected " << int{expected[first]} << ", got "
         << int{actual[first]} << "; see " << name << "-diff.png";
}

int count_colour(const std::vector<std::uint8_t>& pixels, int left, int top, int right, int bottom, int colour) {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (pixels[static_cast<std::size_t>(y) * platform::kScreenWidth + x] == colour) ++n;
  return n;
}
