// SPDX-License-Identifier: MIT
// Our mouse driver, reached through interrupt 33h. It keeps all mouse state: buttons
// down, press and release counts per button, pointer position and its ranges, and
// cursor visibility. The pointer is the system's own, shown and hidden with the
// driver's visibility.
//
// Services, by function number in AX:
//   00h reset and presence report: AX = FFFFh (present), BX = 2 buttons
//   01h show cursor         02h hide cursor
//   03h position: BX = buttons down, CX = x, DX = y
//   04h set position: CX = x, DX = y
//   05h press information for button BX: AX = buttons down, BX = presses since the
//       last 05h query of that button (then 0), CX, DX = position at the last press
//   06h release information: the same for releases
//   07h horizontal range CX..DX      08h vertical range CX..DX
//   21h software reset: AX = FFFFh, BX = 2
#pragma once

#include <cstdint>

#include "platform/core/events.h"

namespace platform {

struct MouseRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Runs the driver function that `r.ax` names and writes its outputs into `r`.
void mouse_driver_call(MouseRegisters& r);

// Takes a pointer or button event from the core. Events wait, bounded, for the next
// query; a move that follows a move replaces it.
void mouse_driver_take(const Event& event);

// How many events wait for a query.
std::size_t mouse_driver_pending();

// Puts the driver in its state at graphics start-up: no button down, nothing counted,
// pointer centred, full-screen ranges, cursor hidden.
void mouse_driver_start();

}  // namespace platform
