// The owner vocabulary: each holder of a counted object is one count, and a lock that
// cannot be taken is a result, not an exception.
#include <gtest/gtest.h>

#include <glinto/support/memory.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "common/refused_lock.h"
#include "support/owned.h"

namespace {

using glinto::Ref;
using glinto::test::mutex_of;
using glinto::test::RefusedLock;

std::atomic<int> destroyed{0};

struct Counted {
  nobject header;
};

void destroy_counted(void *object) {
  destroyed++;
  Nmem_free(object);
}

Counted *make() { return static_cast<Counted *>(nobject_create(sizeof(Counted), destroy_counted)); }
uint32_t refs(const Counted *object) { return object->header.refcount; }

// Whether another thread finds mutex free right now.
bool free_elsewhere(std::mutex &mutex) {
  bool free = false;
  std::thread([&] {
    if ((free = mutex.try_lock())) mutex.unlock();
  }).join();
  return free;
}

TEST(WithLock, RunsTheWorkUnderTheLockOrReportsTheRefusal) {
  std::mutex mutex;
  bool ran = false, heldWhileRunning = false;
  EXPECT_TRUE(glinto::with_lock(mutex, [&] {
    ran = true;
    heldWhileRunning = !free_elsewhere(mutex);
  }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(heldWhileRunning);
  EXPECT_TRUE(free_elsewhere(mutex)) << "the lock is given back";

  ran = false;
  {
    RefusedLock refused(mutex);
    EXPECT_FALSE(glinto::with_lock(mutex, [&] { ran = true; }));
  }
  EXPECT_FALSE(ran) << "refused, the work does not run";
  EXPECT_TRUE(glinto::with_lock(mutex, [&] { ran = true; })) << "a refusal leaves the mutex usable";
  EXPECT_TRUE(ran);
}

TEST(Ref, EachHolderIsOneCount) {
  destroyed = 0;
  Counted *object = make();
  ASSERT_NE(object, nullptr);
  {
    // Counted from the start, the object survives a second holder coming and going; a
    // fresh object merely adopted (count 0) would be destroyed by that holder's release.
    auto first = Ref<Counted>::retain_fresh(object);
    ASSERT_EQ(first.get(), object);
    EXPECT_EQ(refs(object), 1u);
    {
      auto second = Ref<Counted>::retain(object);
      Ref<Counted> moved = std::move(second);
      EXPECT_FALSE(second);
      EXPECT_EQ(refs(object), 2u) << "a move is no new count";
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(refs(object), 1u);
    Counted *handed = Ref<Counted>::retain(object).release();  // the caller's now
    EXPECT_EQ(nobject_release(handed), 1);
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(Ref<Counted>::retain_fresh(nullptr));
  EXPECT_FALSE(Ref<Counted>::retain(nullptr));
}

TEST(Ref, RefusedRetainHoldsNothing) {
  destroyed = 0;
  Counted *object = make();
  ASSERT_NE(object, nullptr);
  auto held = Ref<Counted>::retain_fresh(object);
  {
    RefusedLock refused(mutex_of(object));
    EXPECT_FALSE(Ref<Counted>::retain(object));
  }
  EXPECT_EQ(refs(object), 1u);
  held.reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
