// Code page 437: the byte encoding of all text on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point that CP437 byte `b` stands for (0 for the NUL byte).
char32_t cp437_to_unicode(std::uint8_t b);

// The CP437 byte for code point `c`, or -1 when code page 437 has no such character.
int unicode_to_cp437(char32_t c);

// Converts UTF-8 text to CP437 bytes; characters that CP437 lacks, and malformed
// sequences, are dropped.
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace platform
