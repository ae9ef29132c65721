// SPDX-License-Identifier: MIT
// How long the program's own input queues grew: with VERTAMO_QUEUE_REPORT set in the
// environment, the longest each was is written to standard error when the program
// ends, as "vertamo: queues at most: NAME N, ...". A check that a flood of input keeps
// them short, which the process's memory cannot show (the display library's own queue
// grows with the display server's backlog).
#pragma once

#include <cstddef>

namespace platform {

// Whether the lengths are reported (for a queue whose length costs something to learn).
bool reporting_queues();

// Notes that the queue `name` (a string that lives for the whole run) holds `length`.
void note_queue_length(const char* name, std::size_t length);

}  // namespace platform
