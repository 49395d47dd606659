/*
 * Tests a linked queue of pointer-sized values that can grow at either end and is read from the
 * head. Small integers stand in for pointers, so contents compare as plain numbers and the queue
 * must never dereference them. Walks and array snapshots leave the queue as it was; pops consume
 * it.
 */
#include <gtest/gtest.h>

#include <glinto/support/array.h>
#include <glinto/support/memory.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

void *word(intptr_t v) { return reinterpret_cast<void *>(v); }
intptr_t unword(void *p) { return reinterpret_cast<intptr_t>(p); }

// Reads from head to tail without popping, so it gives the order in which pops would return the
// values.
std::vector<intptr_t> walk(const Nqueue *q) {
  std::vector<intptr_t> out;
  for (Nqueue_node *n = Nqueue_first(q); n; n = Nqueue_next(q, n)) out.push_back(unword(Nqueue_value(n)));
  return out;
}

// The arguments point at array slots, not at the values, hence the extra dereference. Comparing
// avoids the overflow a subtraction could have.
int ascending(const void *a, const void *b) {
  intptr_t x = unword(*static_cast<void *const *>(a)), y = unword(*static_cast<void *const *>(b));
  return x < y ? -1 : x > y;
}

}  // namespace

TEST(Nqueue, PushIsFifoInsertIsLifo) {
  // 'p' pushes at the tail, 'i' inserts at the head; the digit is the value.
  struct Case {
    std::string_view ops;
    std::vector<intptr_t> popped;
  };
  // The last case grows as 1, then 2 1, then 2 1 3, then 4 2 1 3.
  const Case cases[] = {
      {"i1 i2 i3", {3, 2, 1}},
      {"p1 p2 p3", {1, 2, 3}},
      {"i1 p2 i3", {3, 1, 2}},
      {"p1 i2 p3 i4", {4, 2, 1, 3}},
  };
  for (const auto &c : cases) {
    Nqueue *q = Nqueue_create();
    ASSERT_NE(q, nullptr);
    int32_t size = 0;
    // Each operation takes three characters: letter, digit and space. The last has no space, which
    // is never read.
    for (size_t i = 0; i < c.ops.size(); i += 3) {
      void *v = word(c.ops[i + 1] - '0');
      EXPECT_EQ(c.ops[i] == 'p' ? Nqueue_push(q, v) : Nqueue_insert(q, v), ++size);
    }
    EXPECT_EQ(walk(q), c.popped) << c.ops;
    std::vector<intptr_t> popped;
    while (Nqueue_size(q) > 0) {
      // Fetch shows the head without removing it, so the pop after it must return the same value.
      EXPECT_EQ(Nqueue_fetch(q), word(c.popped[popped.size()]));
      popped.push_back(unword(Nqueue_pop(q)));
    }
    EXPECT_EQ(popped, c.popped) << c.ops;
    Nqueue_release(q);
  }
}

TEST(Nqueue, EmptiedQueueStartsOver) {
  Nqueue *q = Nqueue_create();
  Nqueue_push(q, word(1));
  EXPECT_EQ(Nqueue_pop(q), word(1));
  EXPECT_EQ(Nqueue_size(q), 0);
  EXPECT_EQ(Nqueue_first(q), nullptr);
  EXPECT_EQ(Nqueue_pop(q), nullptr);
  EXPECT_EQ(Nqueue_fetch(q), nullptr);
  // The tail was cleared with the head: a push must not link behind the freed node.
  EXPECT_EQ(Nqueue_push(q, word(2)), 1);
  Nqueue_node *only = Nqueue_first(q);
  EXPECT_EQ(Nqueue_next(q, only), nullptr);
  EXPECT_EQ(Nqueue_push(q, word(3)), 2);
  EXPECT_EQ(walk(q), std::vector<intptr_t>({2, 3}));
  Nqueue_release(q);  // frees the nodes, never the values
}

TEST(Nqueue, ArraySnapshot) {
  struct Case {
    std::vector<intptr_t> pushed;
    bool sort;
    std::vector<intptr_t> want;
  };
  const Case cases[] = {
      {{5, 1, 4, 2}, false, {5, 1, 4, 2}},
      {{5, 1, 4, 2}, true, {1, 2, 4, 5}},
      {{9}, true, {9}},
  };
  for (const auto &c : cases) {
    Nqueue *q = Nqueue_create();
    for (intptr_t v : c.pushed) Nqueue_push(q, word(v));
    // The array belongs to the caller, who frees it apart from the queue. Without a comparator it
    // keeps queue order.
    void **values = Nqueue_array(q, c.sort ? ascending : nullptr);
    ASSERT_NE(values, nullptr);
    std::vector<intptr_t> got;
    for (size_t i = 0; i < c.want.size(); i++) got.push_back(unword(values[i]));
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(walk(q), c.pushed);  // the queue itself keeps its order
    Nmem_free(values);
    Nqueue_release(q);
  }
  Nqueue *empty = Nqueue_create();
  EXPECT_EQ(Nqueue_array(empty, ascending), nullptr);
  Nqueue_release(empty);
}

TEST(Nqueue, NullQueue) {
  EXPECT_EQ(Nqueue_push(nullptr, word(1)), -1);
  EXPECT_EQ(Nqueue_insert(nullptr, word(1)), -1);
  EXPECT_EQ(Nqueue_pop(nullptr), nullptr);
  EXPECT_EQ(Nqueue_fetch(nullptr), nullptr);
  EXPECT_EQ(Nqueue_size(nullptr), 0);
  EXPECT_EQ(Nqueue_first(nullptr), nullptr);
  EXPECT_EQ(Nqueue_value(nullptr), nullptr);
  EXPECT_EQ(Nqueue_array(nullptr, nullptr), nullptr);
  EXPECT_EQ(Nqueue_release(nullptr), 0);
  Nqueue *q = Nqueue_create();
  Nqueue_push(q, word(1));
  // Next needs both the queue and a node; either one missing gives null.
  EXPECT_EQ(Nqueue_next(nullptr, Nqueue_first(q)), nullptr);
  EXPECT_EQ(Nqueue_next(q, nullptr), nullptr);
  Nqueue_release(q);
}
