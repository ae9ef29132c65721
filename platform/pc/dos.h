// SPDX-License-Identifier: MIT
// Software-interrupt access in the style of the PC: a register pack for `intr`, and a
// direct call with the registers loaded. Interrupt 33h reaches the mouse driver; other
// interrupt numbers reach nothing and leave the registers as they are.
#pragma once

#include <cstdint>

struct REGPACK {
  std::uint16_t r_ax, r_bx, r_cx, r_dx, r_bp, r_si, r_di, r_ds, r_es, r_flags;
};

// Loads the registers from `preg`, raises interrupt `intno` and stores every register
// back into `preg`.
void intr(int intno, REGPACK* preg);

// Raises interrupt `intno` with AX, CX and DX loaded; no register is read back.
void geninterrupt(int intno, std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0);
