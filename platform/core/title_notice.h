// SPDX-License-Identifier: MIT
// A short notice in the window's title, which then shows the program's name again.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The window's title when no notice shows.
constexpr const char* kProgramTitle = "VERTAMO";

// Shows `text` as the window's title for `duration_ms` of the backend's clock.
void show_title_notice(const std::string& text, std::uint64_t duration_ms);

// Puts the program's title back once the notice's time is over.
void expire_title_notice();

}  // namespace platform
