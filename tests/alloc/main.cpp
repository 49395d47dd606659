// The walk's own main: --full walks every n of every scenario (tools/alloc-failure.sh), the
// default a sample of them (the test command). The library's log lines, thousands over a
// walk, go nowhere.
#include <glinto/glinto.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "alloc/report.h"

namespace glinto::alloc {

bool full_walk = false;

void expect_sound(Scenario &scenario, const char *name) {
  WalkResult r = walk(scenario, full_walk);
  std::printf("walk %s (%s): %" PRIu64 " runs, reached n=%" PRIu64 ", busiest thread of a whole run %" PRIu64
              " allocations%s%s\n",
              name, full_walk ? "full" : "sample", r.runs, r.reached, r.allocations, r.fault.empty() ? "" : "; FAULT ",
              r.fault.c_str());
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
    if (std::strcmp(argv[i], "--full") == 0) glinto::alloc::full_walk = true;
  // libcurl and jansson allocate through the library from here on.
  if (httppool_init() != 0) {
    std::fprintf(stderr, "httppool_init failed\n");
    return 1;
  }
  Nlog_setSink(quiet, nullptr);
  return RUN_ALL_TESTS();
}
