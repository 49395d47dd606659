// The walk's own main: --full walks every n of every scenario (tools/alloc-failure.sh), the
// default a sample of them (the test command); --trace=N prints where the N-th allocation
// of a thread was failed; --verbose names each run's n before it starts. The library's log lines, thousands over a
// walk, go nowhere.
#include <glinto/glinto.h>

#include <execinfo.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "alloc/report.h"
#include "alloc/seam.h"

namespace glinto::alloc {

bool full_walk = false;

void expect_sound(Scenario &scenario, const char *name, bool cheap) {
  bool full = full_walk || cheap;
  WalkResult r = walk(scenario, full);
  std::printf("walk %s (%s): %" PRIu64 " runs in %.1f s, reached n=%" PRIu64 ", busiest thread of a whole run %" PRIu64
              " allocations, %" PRIu64 " failures spared%s%s\n",
              name, full ? "full" : "sample", r.runs, r.seconds, r.reached, r.allocations, r.spared,
              r.fault.empty() ? "" : "; FAULT ", r.fault.c_str());
  std::fflush(stdout);
  EXPECT_TRUE(r.fault.empty()) << name << ": " << r.fault;
  if (r.fault.empty()) {
    EXPECT_GT(r.reached, 0u) << name;
  }
}

}  // namespace glinto::alloc

namespace {
void quiet(int32_t, const char *, const char *, void *) {}
}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--full") == 0)
      glinto::alloc::full_walk = true;
    else if (std::strcmp(argv[i], "--verbose") == 0)
      glinto::alloc::verbose_walk = true;
    else if (std::strncmp(argv[i], "--trace=", 8) == 0)
      glinto::alloc::trace(std::strtoull(argv[i] + 8, nullptr, 10));
  // libcurl and jansson allocate through the library from here on.
  if (httppool_init() != 0) {
    std::fprintf(stderr, "httppool_init failed\n");
    return 1;
  }
  Nlog_setSink(quiet, nullptr);
  // backtrace() loads its unwinder on first use: not inside a run.
  void *frame[1];
  backtrace(frame, 1);
  return RUN_ALL_TESTS();
}
