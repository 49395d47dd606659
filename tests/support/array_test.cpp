#include <gtest/gtest.h>

#include <glinto/support/array.h>

#include <initializer_list>
#include <vector>

#include "support/array.h"

namespace {

// Elements are ints from a test-owned pool; the release function records which ones it saw.
std::vector<int> released;
void record_release(void *element) { released.push_back(*static_cast<int *>(element)); }

}  // namespace

TEST(NArray, GrowthBoundaries) {
  struct Case {
    int32_t initial;
    std::initializer_list<int32_t> capacities;
  };
  const Case cases[] = {
      {8, {72, 90, 112, 140}},                    // +64 while small, then a quarter
      {16, {80, 100, 125}},    {63, {127, 158}},  // 63 still takes the fixed step
      {64, {80, 100}},                            // 64 already grows by a quarter
      {0, {64, 80}},                              // no slots yet
  };
  static int pool[200];
  for (const auto &c : cases) {
    NArray *a = NArray_createLength(c.initial);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->capacity, c.initial);
    int32_t next = 0;
    for (int32_t want : c.capacities) {
      // Fill to capacity, then one more append triggers the growth.
      while (a->length < a->capacity) ASSERT_EQ(NArray_append(a, &pool[next++]), 0);
      ASSERT_EQ(NArray_append(a, &pool[next++]), 0);
      EXPECT_EQ(a->capacity, want) << "initial " << c.initial;
    }
    EXPECT_EQ(NArray_length(a), next);
    for (int32_t i = 0; i < next; i++) ASSERT_EQ(NArray_get(a, i), &pool[i]);
    NArray_release(a);
  }
  NArray *standard = NArray_create();
  EXPECT_EQ(standard->capacity, 8);
  NArray_release(standard);
}

TEST(NArray, NullsAndRanges) {
  int x = 1;
  NArray *a = NArray_create();
  EXPECT_EQ(NArray_append(a, nullptr), 0);
  EXPECT_EQ(NArray_length(a), 0);
  ASSERT_EQ(NArray_append(a, &x), 0);
  for (int32_t index : {-1, 1, 1000}) {
    EXPECT_EQ(NArray_get(a, index), nullptr) << index;
    EXPECT_EQ(NArray_detach(a, index), nullptr) << index;
    EXPECT_EQ(NArray_prune(a, index), nullptr) << index;
  }
  EXPECT_EQ(NArray_get(a, 0), &x);
  NArray_release(a);

  EXPECT_EQ(NArray_append(nullptr, &x), 0);
  EXPECT_EQ(NArray_get(nullptr, 0), nullptr);
  EXPECT_EQ(NArray_length(nullptr), 0);
  EXPECT_EQ(NArray_setElementReleaseFunc(nullptr, record_release), -1);
  EXPECT_EQ(NArray_reset(nullptr), -1);
  EXPECT_EQ(NArray_release(nullptr), 0);
  NArray *none = NArray_createLength(-3);
  EXPECT_EQ(none->capacity, 0);
  EXPECT_EQ(none->items, nullptr);
  NArray_release(none);
}

TEST(NArray, OwnershipThroughDetachPruneResetRelease) {
  int pool[5] = {0, 1, 2, 3, 4};
  released.clear();
  NArray *a = NArray_create();
  ASSERT_EQ(NArray_setElementReleaseFunc(a, record_release), 0);
  for (int &v : pool) ASSERT_EQ(NArray_append(a, &v), 0);

  EXPECT_EQ(NArray_detach(a, 0), &pool[0]);  // the caller owns it now
  EXPECT_EQ(NArray_get(a, 0), nullptr);
  EXPECT_EQ(NArray_length(a), 5);
  EXPECT_EQ(NArray_prune(a, 0), nullptr);  // already empty: nothing to release
  EXPECT_EQ(NArray_prune(a, 3), &pool[3]);
  EXPECT_EQ(NArray_prune(a, 3), nullptr);
  EXPECT_EQ(released, std::vector<int>({3}));
  EXPECT_EQ(NArray_length(a), 5);

  void **slots = a->items.get();
  ASSERT_EQ(NArray_reset(a), 0);
  EXPECT_EQ(released, std::vector<int>({3, 1, 2, 4}));  // slot order, skipping empty slots
  EXPECT_EQ(NArray_length(a), 0);
  EXPECT_EQ(a->capacity, 8);

  // The slots stay: refilling to capacity does not reallocate.
  released.clear();
  for (int i = 0; i < 8; i++) ASSERT_EQ(NArray_append(a, &pool[i % 5]), 0);
  EXPECT_EQ(a->items.get(), slots);
  NArray_detach(a, 7);
  NArray_release(a);
  EXPECT_EQ(released, std::vector<int>({0, 1, 2, 3, 4, 0, 1}));
}

TEST(NArray, WithoutReleaseFunctionElementsAreLeftAlone) {
  int x = 7;
  released.clear();
  NArray *a = NArray_create();
  NArray_append(a, &x);
  NArray_setElementReleaseFunc(a, record_release);
  NArray_setElementReleaseFunc(a, nullptr);  // cleared again: the array no longer owns
  EXPECT_EQ(NArray_prune(a, 0), &x);
  NArray_append(a, &x);
  NArray_release(a);
  EXPECT_TRUE(released.empty());
}
