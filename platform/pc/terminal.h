// SPDX-License-Identifier: MIT
// The process's own terminal, for what happens before graphics are running.
#pragma once

// Waits for one key on standard input without echo and returns it. Returns -1 at once
// when standard input is not a terminal or has ended.
int getch();
