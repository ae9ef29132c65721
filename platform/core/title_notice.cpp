// SPDX-License-Identifier: MIT
#include "platform/core/title_notice.h"

#include "platform/backends/backend.h"

namespace platform {
namespace {

bool showing = false;
std::uint64_t until_ms = 0;

}  // namespace

void show_title_notice(const std::string& text, std::uint64_t duration_ms) {
  backend().set_title(text.c_str());
  showing = true;
  until_ms = backend().ticks_ms() + duration_ms;
}

void expire_title_notice() {
  // The title is put back once, on the first call at or after the deadline; a newer notice
  // replaces the deadline, so an earlier one cannot end it.
  if (!showing || backend().ticks_ms() < until_ms) return;
  showing = false;
  backend().set_title(kProgramTitle);
}

}  // namespace platform
