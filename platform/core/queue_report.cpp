// SPDX-License-Identifier: MIT
#include "platform/core/queue_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Keeps the longest length noted for each of up to eight named queues and prints them at exit. The
// first reporting_queues call reads the environment and registers the report; later calls reuse
// its answer.
constexpr int kMostQueues = 8;

struct Longest {
  const char* name = nullptr;
  std::size_t length = 0;
};

Longest longest[kMostQueues];

void report() {
  std::fprintf(stderr, "vertamo: queues at most:");
  for (int i = 0; i < kMostQueues && longest[i].name; ++i)
    std::fprintf(stderr, "%s %s %zu", i == 0 ? "" : ",", longest[i].name, longest[i].length);
  std::fprintf(stderr, "\n");
}

}  // namespace

bool reporting_queues() {
  static const bool wanted = [] {
    if (!std::getenv("VERTAMO_QUEUE_REPORT")) return false;
    std::atexit(report);
    return true;
  }();
  return wanted;
}

void note_queue_length(const char* name, std::size_t length) {
  if (!reporting_queues()) return;
  for (Longest& queue : longest) {
    // Slots fill from the front, so reaching a free one means the name is new; a ninth name is
    // ignored.
    if (queue.name && std::strcmp(queue.name, name) != 0) continue;
    queue.name = name;
    if (length > queue.length) queue.length = length;
    return;
  }
}

}  // namespace platform
