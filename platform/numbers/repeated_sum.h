// SPDX-License-Identifier: MIT
// The terms of x, x + step, (x + step) + step, ... exactly as repeated addition in
// doubles gives them, without its chain of additions wherever that can be proven: while
// the terms stay between two powers of two, every addition rounds by the same amount,
// so term j is x + j * d for the rounded step d, a sum that is itself exact.
#pragma once

namespace platform {

// Writes to out the terms of the sequence from *x, at most `count`: *x first, then each
// next term x + step, as long as it is <= limit and differs from the one before. Gives
// how many it wrote; *x becomes the term after the last written one, or *ended is set
// when there is none (a NaN step or limit ends it too). The same terms, bit for bit, as
// this loop writes:
//   out[n++] = x; next = x + step; if (next == x || !(next <= limit)) end; x = next;
int repeated_sums(double* x, double step, double limit, double* out, int count, bool* ended);

}  // namespace platform
