// SPDX-License-Identifier: MIT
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

// The byte that stands for a character with no printable place in code page 437: FEh,
// a small filled square. It is no part of any number.
constexpr char kNoPlaceByte = static_cast<char>(0xFE);

// Converts typed UTF-8 text to CP437 bytes, one printable byte per character, so that
// typing never yields a control byte (00h-1Fh: tab, line ends and the others). A
// character that CP437 lacks, or places among those bytes (such as the symbols of
// 09h-0Dh), becomes kNoPlaceByte. Malformed sequences are dropped.
std::string utf8_to_cp437(std::string_view utf8);

// Converts CP437 bytes to UTF-8, each byte as the character it stands for.
std::string cp437_to_utf8(std::string_view cp437);

}  // namespace platform
