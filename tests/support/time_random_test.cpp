/*
 * Tests clock reads, one-time start-up and the random generator against the C library. Clock
 * values are bracketed by two direct reads, and random draws are compared with the lrand48
 * sequence for the same seed. Threaded tests start their workers from a latch so that the calls
 * really overlap. Both generators have process-wide state, so tests that compare draws seed both
 * first.
 */
#include <gtest/gtest.h>

#include <glinto/support/time.h>

#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "support/init.h"
#include "support/random.h"

namespace {

// Widens the seconds to 64 bits before multiplying, since nanoseconds since the epoch do not fit
// in 32.
uint64_t clock_ns(clockid_t id) {
  struct timespec now;
  clock_gettime(id, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

TEST(Ntime, ClockSelector) {
  struct Case {
    int32_t selector;
    clockid_t clock;
  };
  // Only selector 1 picks the monotonic clock; 0, 2 and -1 all give real time.
  const Case cases[] = {{1, CLOCK_MONOTONIC}, {0, CLOCK_REALTIME}, {2, CLOCK_REALTIME}, {-1, CLOCK_REALTIME}};
  for (const auto &c : cases) {
    uint64_t before = clock_ns(c.clock);
    uint64_t value = Ntime(c.selector);
    uint64_t after = clock_ns(c.clock);
    EXPECT_LE(before, value) << c.selector;
    EXPECT_LE(value, after) << c.selector;
  }
  EXPECT_EQ(Ntime_init(), 0);
}

TEST(Ntime, MonotonicNeverDecreasesAndEpochIsRealSeconds) {
  uint64_t last = Ntime(1);
  for (int i = 0; i < 100000; i++) {
    uint64_t now = Ntime(1);
    ASSERT_GE(now, last);
    last = now;
  }
  // Both bounds are cut to whole seconds like the epoch value, so the bracket holds even when a
  // second turns over between reads.
  uint64_t before = clock_ns(CLOCK_REALTIME) / 1000000000u;
  uint64_t epoch = Ntime_epoch();
  uint64_t after = clock_ns(CLOCK_REALTIME) / 1000000000u;
  EXPECT_LE(before, epoch);
  EXPECT_LE(epoch, after);
}

TEST(StartUp, RacingCallersRunTheStepOnce) {
  // The step captures nothing, so it reaches these counters through static storage. Each round
  // resets them and builds a new StartUp.
  static std::atomic<int> runs;
  static std::atomic<int> seen_by_step;
  for (int round = 0; round < 20; round++) {
    runs = 0;
    seen_by_step = 0;
    glinto::StartUp startup([]() noexcept {
      runs++;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // widen the window
      seen_by_step = 42;
    });
    constexpr int kThreads = 8;
    std::latch go(kThreads);
    std::vector<int32_t> results(kThreads);
    std::vector<int> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
      threads.emplace_back([&, t] {
        go.arrive_and_wait();
        results[t] = startup.run();
        // A relaxed load orders nothing by itself, so seeing 42 here depends on what run()
        // guarantees to a caller that waited.
        seen[t] = seen_by_step.load(std::memory_order_relaxed);
      });
    }
    for (auto &thread : threads) thread.join();
    EXPECT_EQ(runs, 1) << round;
    for (int t = 0; t < kThreads; t++) {
      EXPECT_EQ(results[t], 1);
      EXPECT_EQ(seen[t], 42);  // nobody returns before the step has finished
    }
  }
}

TEST(CorvaInit, TwoThreadsAtOnce) {
  std::latch go(2);
  int32_t a = 0, b = 0;
  std::thread first([&] {
    go.arrive_and_wait();
    a = Corva_init();
  });
  std::thread second([&] {
    go.arrive_and_wait();
    b = Corva_init();
  });
  first.join();
  second.join();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // A call after start-up is done reports success again.
  EXPECT_EQ(Corva_init(), 1);
}

// The inverse of 11 modulo 2^32, to take the clock back out of a seed.
uint32_t inverse_of_11() {
  // Newton's iteration doubles the number of correct low bits each round. 11 * 11 = 121 leaves 1
  // modulo 8, so three bits are right at the start, then 6, 12, 24 and 48, which covers all 32.
  // Unsigned wrapping supplies the modulus.
  uint32_t x = 11;
  for (int i = 0; i < 5; i++) x *= 2 - 11 * x;
  return x;
}

TEST(NrandomSeed, MixesDeviceWordProcessIdAndClock) {
  char dir[] = "/tmp/glinto-seed-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  auto file_with = [&](const char *name, const std::string &bytes) {
    std::string path = std::string(dir) + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  };
  const std::string word_bytes("\x78\x56\x34\x12\x99\x88", 6);
  uint32_t word;
  // Copying the bytes gives the word in the machine's own byte order, as a direct read of the
  // device would.
  std::memcpy(&word, word_bytes.data(), 4);
  struct Case {
    std::string device;
    uint32_t word;
  };
  const Case cases[] = {
      {std::string(dir) + "/missing", 0},  // no device: pid and clock alone
      {file_with("four", word_bytes.substr(0, 4)), word},
      {file_with("six", word_bytes), word},              // only the first four bytes
      {file_with("three", word_bytes.substr(0, 3)), 0},  // a short read counts as none
  };
  const uint32_t pid = static_cast<uint32_t>(getpid());
  for (const auto &c : cases) {
    uint32_t before = static_cast<uint32_t>(clock_ns(CLOCK_REALTIME));
    uint32_t seed = glinto::random_seed_from(c.device.c_str());
    uint32_t after = static_cast<uint32_t>(clock_ns(CLOCK_REALTIME));
    // Undoes seed = word ^ (pid + 11 * clock) from the outside in: xor, subtract, then multiply by
    // the inverse. What remains is the low 32 bits of the clock in nanoseconds.
    uint32_t clock = ((seed ^ c.word) - pid) * inverse_of_11();
    // Comparing distances from before keeps the test right when the 32-bit clock wraps. With
    // before at 0xfffffff0 and clock at 0x10, the distance is 0x20.
    EXPECT_LE(clock - before, after - before) << c.device;  // the clock read lies in the window
  }
  // The directory must be empty before rmdir can remove it; the missing file was never made.
  for (const char *name : {"four", "six", "three"}) unlink((std::string(dir) + "/" + name).c_str());
  rmdir(dir);
  EXPECT_EQ(Nrandom_init(), 0);
}

TEST(Nrandom, FollowsTheDrand48Sequence) {
  Corva_init();
  for (uint32_t seed : {0u, 1u, 12345u, 0x80000000u, 0xffffffffu}) {
    glinto::random_seed(seed);
    // srand48 uses the low 32 bits of its argument, so the signed conversion keeps the seed's
    // bits.
    srand48(static_cast<long>(static_cast<int32_t>(seed)));
    for (int i = 0; i < 1000; i++) {
      int32_t value = Nrandom();
      ASSERT_EQ(value, static_cast<int32_t>(lrand48())) << seed << " draw " << i;
      ASSERT_GE(value, 0);
    }
  }
}

TEST(Nrandom, ConcurrentDrawsShareOneSequence) {
  // Drawn together, the threads must consume the sequence exactly: no value twice
  // (a duplicate OAuth nonce), none lost, no torn state.
  Corva_init();
  constexpr int kThreads = 8, kDraws = 5000;
  glinto::random_seed(777);
  std::latch go(kThreads);
  // Sized before the threads start, so each one appends to its own vector and no vector is shared.
  std::vector<std::vector<int32_t>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      go.arrive_and_wait();
      for (int i = 0; i < kDraws; i++) drawn[t].push_back(Nrandom());
    });
  }
  for (auto &thread : threads) thread.join();
  std::vector<int32_t> all;
  for (const auto &d : drawn) all.insert(all.end(), d.begin(), d.end());
  srand48(777);
  std::vector<int32_t> expect;
  for (int i = 0; i < kThreads * kDraws; i++) expect.push_back(static_cast<int32_t>(lrand48()));
  // How the threads interleave is unknown, so both lists of 40000 values are sorted. A repeated or
  // lost draw would still show as a difference.
  std::sort(all.begin(), all.end());
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(all, expect);
}

TEST(Nrandom, HexstringSizes) {
  Corva_init();
  struct Case {
    int32_t size;
    int draws;
  };
  // The size includes the NUL, and one draw is used for every eight bytes of it, rounded up. Size
  // 17 takes three draws although its 16 digits would fit in two.
  const Case cases[] = {{17, 3}, {16, 2}, {9, 2}, {8, 1}, {1, 1}, {0, 0}, {-4, 0}};
  for (const auto &c : cases) {
    glinto::random_seed(99);
    srand48(99);
    std::string expect;
    for (int i = 0; i < c.draws; i++) {
      char group[16];
      std::snprintf(group, sizeof group, "%08lx", static_cast<unsigned long>(lrand48()));
      expect += group;
    }
    // Drops the surplus digits: size 9 makes 16 digits from two draws and keeps 8.
    if (c.size > 0) expect.resize(static_cast<size_t>(c.size - 1));

    char buffer[40];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(Nrandom_hexstring(buffer, c.size), 0);
    if (c.size > 0) {
      EXPECT_EQ(std::string(buffer), expect) << c.size;
      for (size_t i = 0; i < expect.size(); i += 8) EXPECT_LE(buffer[i], '7') << c.size;  // draws are below 2^31
    }
    // Bytes from the given size onward must still hold the filler, and for sizes of zero or less
    // that means the whole buffer.
    const size_t used = c.size > 0 ? static_cast<size_t>(c.size) : 0;
    for (size_t i = used; i < sizeof buffer; i++) ASSERT_EQ(buffer[i], '#') << c.size << " at " << i;
    // The next draw shows how many values the call consumed.
    EXPECT_EQ(Nrandom(), static_cast<int32_t>(lrand48())) << c.size;
  }
  EXPECT_EQ(Nrandom_hexstring(nullptr, 17), -1);
}

}  // namespace
