// SPDX-License-Identifier: MIT
// This program shows its screen through the sdl backend unless told otherwise.
#include "platform/backends/backend.h"

const platform::Backend& platform::default_backend() { return sdl_backend(); }
