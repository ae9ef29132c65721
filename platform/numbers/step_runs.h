// SPDX-License-Identifier: MIT
// The points of a loop x = 0, x = x + step, ... while x <= limit, with every sum rounded
// to double, as a few arithmetic runs.
//
// Within one binade [2^e, 2^(e+1)) all doubles are multiples of u = 2^(e-52), so
// x + step rounds to x plus step rounded to a multiple of u: the same increment for
// every x of the binade, except that an increment exactly halfway between two multiples
// goes to the one that makes x even, which settles after one point. So the loop's
// points form one run per binade (two where the halfway case starts it), and any
// point is known without taking the steps before it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Points first .. first + count - 1 of the loop are start + i * increment, i < count,
// each product and sum exact.
struct StepRun {
  std::uint64_t first;
  std::uint64_t count;
  double start;
  double increment;
};

class StepSequence {
 public:
  // The points of the loop for a positive, finite step and limit >= 0; for a step of
  // 0, of infinity or not a number, the loop's one point, 0.
  StepSequence(double step, double limit);

  // Number of points: the first is 0, the last the one after which x + step passes the
  // limit or no longer moves x.
  std::uint64_t size() const { return size_; }
  // 1 when the loop ends by passing the limit, 0 when x + step == x stopped it first.
  bool passes_limit() const { return passes_limit_; }
  const std::vector<StepRun>& runs() const { return runs_; }
  // Point n < size(), exactly as the loop computes it.
  double at(std::uint64_t n) const;
  // Points first .. first + count - 1 (< size()) into out, each as at() gives it.
  void fill(std::uint64_t first, int count, double* out) const;
  // The increment from each of points first .. first + count - 1 (< size()) to the next
  // where they lie in one run, so that point first + k is point first plus k times it,
  // exactly; 0 where they do not.
  double increment_within(std::uint64_t first, int count) const;
  // The run that holds point n < size().
  const StepRun& run_of(std::uint64_t n) const;
  // The first point n with f(n) true, for a predicate false then true along the
  // points; size() if it never holds.
  template <typename Predicate>
  std::uint64_t first_where(Predicate f) const;

 private:
  std::vector<StepRun> runs_;
  std::uint64_t size_ = 0;
  bool passes_limit_ = false;
};

template <typename Predicate>
std::uint64_t StepSequence::first_where(Predicate f) const {
  std::uint64_t low = 0, high = size_;  // the answer is in [low, high]
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (f(at(middle))) high = middle;
    else low = middle + 1;
  }
  return low;
}

}  // namespace platform
