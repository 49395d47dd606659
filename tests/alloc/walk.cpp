/*
 * Runs a scenario over and over, each time with a different allocation failing, until a run shows
 * a fault or has nothing left to fail. A first run without failures checks the scenario itself and
 * yields the allocation count from which a sample is spread. Each run goes through prepare, arm,
 * act, disarm and check in that order, so only act() meets failures.
 */
#include "alloc/walk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "alloc/seam.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace glinto::alloc {

// The number is printed before the run, so after a crash the last line names the run.
bool verbose_walk = false;

namespace {

// Runs of a sampled walk besides the first few.
constexpr uint64_t kSampleFirst = 12;
constexpr uint64_t kSampleSpaced = 24;

// The recoverable check reports and returns, so it can be repeated after every run.
bool leaked() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

struct Run {
  uint64_t injected = 0, spared = 0;
  uint64_t allocations = 0;
  std::string fault;
};

Run run_once(Scenario &scenario, uint64_t n, bool whole) {
  if (verbose_walk) std::fprintf(stderr, "run n=%llu\n", static_cast<unsigned long long>(n));
  scenario.prepare();
  auto began = std::chrono::steady_clock::now();
  arm(n);
  scenario.act();
  // Ends the counting before anything below allocates; the counters keep their values until the
  // next arm().
  disarm();
  // A run this slow waited for a completion in vain: worth a look even when sound.
  auto took = std::chrono::steady_clock::now() - began;
  if (took > std::chrono::seconds(5))
    std::fprintf(stderr, "slow run: n=%llu took %.1f s\n", static_cast<unsigned long long>(n),
                 std::chrono::duration<double>(took).count());
  Run run{injected(), spared(), most_counted(), scenario.check(whole)};
  if (run.fault.empty() && leaked()) run.fault = "leak (LeakSanitizer's report above)";
  return run;
}

}  // namespace

WalkResult walk(Scenario &scenario, bool full) {
  WalkResult result;
  auto began = std::chrono::steady_clock::now();
  struct Timer {
    WalkResult &r;
    std::chrono::steady_clock::time_point began;
    ~Timer() { r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); }
  } timer{result, began};
  // Must come first: scenarios record here what a whole result looks like.
  Run whole = run_once(scenario, 0, true);
  result.runs = 1;
  result.allocations = whole.allocations;
  if (!whole.fault.empty()) {
    result.fault = "without failures: " + whole.fault;
    return result;
  }
  std::vector<uint64_t> sample;
  if (!full) {
    for (uint64_t n = 1; n <= std::min(kSampleFirst, whole.allocations); n++) sample.push_back(n);
    // With 240 allocations this adds 10, 20 up to 240 to the first 12, and 35 remain once the
    // double 10 is gone. With fewer than 24, early quotients are 0 and are raised to 1, since n=0
    // fails nothing and would end the walk.
    for (uint64_t i = 1; i <= kSampleSpaced; i++)
      sample.push_back(std::max<uint64_t>(1, i * whole.allocations / kSampleSpaced));
    std::sort(sample.begin(), sample.end());
    sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
  }
  size_t next = 0;
  for (uint64_t n = 1;; n++) {
    if (!full) {
      if (next < sample.size()) {
        n = std::max(n, sample[next++]);
      } else {
        // Past the sample: run on until a run fails nothing, which is soon past the count.
        n = std::max(n, whole.allocations + 1);
      }
    }
    Run run = run_once(scenario, n, false);
    result.runs++;
    if (!run.fault.empty()) {
      result.fault = "n=" + std::to_string(n) + ": " + run.fault;
      return result;
    }
    result.spared += run.spared;
    // A spared failure still means that the n-th allocation was reached, so the walk goes on.
    if (run.injected == 0 && run.spared == 0) {
      result.reached = n;
      return result;
    }
  }
}

}  // namespace glinto::alloc
