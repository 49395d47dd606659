/*
 * Tests reference counting on objects that begin with a nobject header and name their own destroy
 * function. A shared counter records destructions, so each test that reads it resets it first.
 */
#include <gtest/gtest.h>

#include <glinto/support/memory.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> destroyed{0};

// The header comes first because the nobject functions receive the address of the whole object.
struct Counted {
  nobject header;
  int payload;
};

// Runs on the final release and has to free the memory itself.
void destroy_counted(void *object) {
  destroyed++;
  Nmem_free(object);
}

Counted *make() { return static_cast<Counted *>(nobject_create(sizeof(Counted), destroy_counted)); }

}  // namespace

TEST(Nobject, CountingRule) {
  struct Case {
    int retains;
    std::vector<int> releases;
  };
  // A new object counts 0, so one retain and no retain both end with the first release.
  const Case cases[] = {
      {0, {0}},     // a new object released once is destroyed
      {1, {0}},     // the first retain takes the creator's reference over
      {2, {1, 0}},  // two holders: the second release destroys
      {3, {2, 1, 0}},
  };
  for (const auto &c : cases) {
    destroyed = 0;
    Counted *o = make();
    ASSERT_NE(o, nullptr);
    for (int i = 0; i < c.retains; i++) ASSERT_EQ(nobject_retain(o), o);
    for (size_t i = 0; i < c.releases.size(); i++) {
      EXPECT_EQ(destroyed, 0);
      EXPECT_EQ(nobject_release(o), c.releases[i]) << "retains " << c.retains << " release " << i;
    }
    EXPECT_EQ(destroyed, 1);
  }
}

TEST(Nobject, NullAndUndersizedObjects) {
  EXPECT_EQ(nobject_retain(nullptr), nullptr);
  EXPECT_EQ(nobject_release(nullptr), 0);
  EXPECT_EQ(nobject_lock(nullptr), 0);
  EXPECT_EQ(nobject_unlock(nullptr), 0);
  // Two bytes cannot hold the header, so creation fails with null.
  EXPECT_EQ(nobject_create(2, destroy_counted), nullptr);
}

TEST(Nobject, ConcurrentRetainsAndReleasesBalance) {
  destroyed = 0;
  Counted *o = make();
  // Without this reference, a worker's release could reach zero and destroy the object while
  // others use it.
  nobject_retain(o);  // the test's own reference
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([o] {
      for (int i = 0; i < 10000; i++) {
        nobject_retain(o);
        nobject_release(o);
      }
    });
  for (auto &t : threads) t.join();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(nobject_release(o), 0);
  EXPECT_EQ(destroyed, 1);
}
