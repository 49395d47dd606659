// Handles of environments, requests and call records: stale ones refused, pins against
// retiring across threads.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "jni/handles.h"

namespace glinto::jni {
namespace {

using namespace std::chrono_literals;

int first, second;

uint64_t index_of(jlong handle) { return static_cast<uint64_t>(handle) & HandleTable::kIndexMask; }

TEST(JniHandles, StaleAndForeignValuesAreRefused) {
  HandleTable table;
  const jlong h = table.issue(HandleKind::request, &first);
  ASSERT_GT(h, 0);
  // A long that also fits a pointer, as address handles do.
  EXPECT_EQ((static_cast<uint64_t>(h) >> (sizeof(void *) * 8 - 1)) >> 1, 0u);
  EXPECT_EQ(table.pin(h, HandleKind::request).as<int>(), &first);
  EXPECT_FALSE(table.pin(h, HandleKind::call)) << "another kind";

  for (jlong bogus : {jlong{0}, jlong{-1}, h + 1, h ^ (jlong{1} << HandleTable::kIndexBits), INT64_MIN, INT64_MAX,
                      static_cast<jlong>(reinterpret_cast<uintptr_t>(&first))})
    EXPECT_FALSE(table.pin(bogus, HandleKind::request)) << bogus;

  EXPECT_EQ(table.retire(h, HandleKind::request), &first);
  EXPECT_FALSE(table.pin(h, HandleKind::request));
  EXPECT_EQ(table.retire(h, HandleKind::request), nullptr) << "retired twice";

  // The slot comes back under a new generation: the old value still means nothing.
  const jlong again = table.issue(HandleKind::request, &second);
  EXPECT_EQ(index_of(again), index_of(h));
  EXPECT_NE(again, h);
  EXPECT_FALSE(table.pin(h, HandleKind::request));
  EXPECT_EQ(table.pin(again, HandleKind::request).as<int>(), &second);
}

TEST(JniHandles, ReservedHandlesPinOnceBound) {
  HandleTable table;
  const jlong h = table.reserve(HandleKind::request);
  ASSERT_NE(h, 0);
  EXPECT_FALSE(table.pin(h, HandleKind::request)) << "no object yet";
  EXPECT_TRUE(table.bind(h, &first));
  EXPECT_EQ(table.pin(h, HandleKind::request).as<int>(), &first);

  // A request that completed before its starter bound it: the late bind is refused.
  const jlong early = table.reserve(HandleKind::request);
  EXPECT_EQ(table.retire(early, HandleKind::request), nullptr);
  EXPECT_FALSE(table.bind(early, &second));
  EXPECT_FALSE(table.pin(early, HandleKind::request));
}

TEST(JniHandles, RetireWaitsForTheOtherThreadsPins) {
  HandleTable table;
  const jlong h = table.issue(HandleKind::call, &first);
  std::promise<void> pinned, letGo;
  std::thread reader([&] {
    Lease lease = table.pin(h, HandleKind::call);
    EXPECT_EQ(lease.as<int>(), &first);
    pinned.set_value();
    letGo.get_future().wait();
    // Still the object, even though a retire began meanwhile.
    EXPECT_EQ(lease.as<int>(), &first);
  });
  pinned.get_future().wait();
  std::atomic<bool> retired{false};
  auto retiring = std::async(std::launch::async, [&] {
    void *object = table.retire(h, HandleKind::call);
    retired = true;
    return object;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(retired) << "retire did not wait for the reader's pin";
  EXPECT_FALSE(table.pin(h, HandleKind::call)) << "a new pin while retiring";
  EXPECT_FALSE(table.pinned_here(h));
  letGo.set_value();
  reader.join();
  EXPECT_EQ(retiring.get(), &first);
}

TEST(JniHandles, OwnPinsDoNotHoldUpTheirThread) {
  HandleTable table;
  const jlong h = table.issue(HandleKind::environment, &first);
  Lease lease = table.pin(h, HandleKind::environment);
  EXPECT_TRUE(table.pinned_here(h));
  EXPECT_TRUE(table.pinning_here(HandleKind::environment));
  EXPECT_FALSE(table.pinning_here(HandleKind::call));
  EXPECT_EQ(table.retire(h, HandleKind::environment), &first);  // returns at once
  EXPECT_FALSE(table.pin(h, HandleKind::environment));
  // The slot stays taken while the lease lives, and is reused once it ends.
  const jlong during = table.issue(HandleKind::environment, &second);
  EXPECT_NE(index_of(during), index_of(h));
  lease.reset();
  EXPECT_FALSE(table.pinning_here(HandleKind::environment));
  EXPECT_EQ(index_of(table.issue(HandleKind::environment, &second)), index_of(h));
}

}  // namespace
}  // namespace glinto::jni
