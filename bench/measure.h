// What the benchmarks measure besides wall time: CPU time, user-space instructions of the
// whole process (every thread), heap in use, and paired ratios summed up as a median with
// its range.
#pragma once

#include <linux/perf_event.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace glinto::bench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

inline double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Bytes the allocator has handed out and not had back (small blocks and mapped ones).
inline size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// User-space instructions retired by this process, the threads it starts after the
// counter is opened included (perf's inherit). Children forked before it are not counted,
// so a server started first stays out. -1 when the kernel refuses the counter.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    attr.inherit = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  InstructionCounter(const InstructionCounter &) = delete;
  InstructionCounter &operator=(const InstructionCounter &) = delete;
  bool available() const { return fd_ >= 0; }
  int64_t read() const {
    int64_t value = -1;
    if (fd_ < 0 || ::read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return -1;
    return value;
  }

 private:
  int fd_ = -1;
};

// One side's cost over a run.
struct Run {
  double seconds = 0;
  double cpu = 0;
  int64_t instructions = -1;
  int failures = 0;
};

// Measures what happens inside f: wall time, CPU time, instructions.
template <typename F>
Run measure(const InstructionCounter &counter, F &&f) {
  Run run;
  int64_t before = counter.read();
  double cpu = cpu_seconds();
  auto start = Clock::now();
  run.failures = f();
  run.seconds = since(start);
  run.cpu = cpu_seconds() - cpu;
  int64_t after = counter.read();
  run.instructions = before >= 0 && after >= 0 ? after - before : -1;
  return run;
}

// Values of one figure over the rounds; printed as median [min - max].
class Spread {
 public:
  void add(double v) { values_.push_back(v); }
  bool empty() const { return values_.empty(); }
  double median() const {
    std::vector<double> v = values_;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double min() const { return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end()); }
  double max() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }
  void print(const char *name, const char *unit, int decimals) const {
    std::printf("  %-44s %10.*f %s  [%.*f - %.*f]\n", name, decimals, median(), unit, decimals, min(), decimals, max());
  }

 private:
  std::vector<double> values_;
};

}  // namespace glinto::bench
