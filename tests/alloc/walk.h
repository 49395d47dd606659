// The allocation-failure walk: runs a scenario once without failures to learn what a whole
// run gives, then again with its first, second, ... allocation failing until a run passes
// without one. Every run must end without a crash, a leak or an outcome that claims a
// success it did not have.
#pragma once

#include <cstdint>
#include <string>

namespace glinto::alloc {

class Scenario {
 public:
  virtual ~Scenario() = default;
  // Unarmed, before every run: what the run needs and is not under test.
  virtual void prepare() {}
  // Armed: the library calls under test, ending with everything they made released. What
  // it records for check() is stored without allocating.
  virtual void act() = 0;
  // Unarmed, after the run: empty when what act() saw is sound, else what is wrong. The
  // first run (whole) records what the others are compared with.
  virtual std::string check(bool whole) = 0;
};

struct WalkResult {
  uint64_t runs = 0;
  uint64_t reached = 0;      // the first n that ran without an injected failure
  uint64_t allocations = 0;  // the most that one thread made in the whole run
  uint64_t spared = 0;       // failures the seam withheld (see seam.cpp)
  double seconds = 0;
  std::string fault;  // the first fault found, with its n
};

// Each run's n on stderr before it starts (--verbose): the run that crashed is the last.
extern bool verbose_walk;

// full walks every n; otherwise a sample: the first few, then evenly spaced ones up to the
// whole run's count, and the first n past it.
WalkResult walk(Scenario &scenario, bool full);

}  // namespace glinto::alloc
