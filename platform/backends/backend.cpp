// SPDX-License-Identifier: MIT
#include "platform/backends/backend.h"

namespace platform {
namespace {
// Null until the first backend() or use_backend(). Only an address is kept, so the table must
// outlive its use.
const Backend* chosen_backend = nullptr;
}  // namespace

const Backend& backend() {
  if (!chosen_backend) chosen_backend = &default_backend();
  return *chosen_backend;
}

void use_backend(const Backend& chosen) { chosen_backend = &chosen; }

}  // namespace platform
