/*
 * Runs a chained hash map through its C interface and compares it with a small model built beside
 * it. The model hashes keys with hashlittle, masks the hash to a bucket and sorts by bucket, so
 * expected iteration order and collision counts come from outside the map. The hash is therefore
 * checked first against fixed values, since the later expectations rest on it. Each test makes its
 * own maps and an owner releases them at scope end, so entry pointers are used only while their
 * map lives.
 */
#include <gtest/gtest.h>

#include <glinto/support/hashmap.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/lookup3.h"
#include "support/owned.h"

namespace {

using Map = glinto::Owned<&Nhashmap_release>;

// The length decides how many bytes are copied, so a key with a NUL inside survives. A null key
// becomes an empty string, because std::string must not be built from a null pointer.
std::string key_of(const Nhashmap_entry *e) {
  int32_t n = 0;
  const void *k = Nhashmap_key(e, &n);
  return k ? std::string(static_cast<const char *>(k), static_cast<size_t>(n)) : std::string();
}

// Undoes capacity = buckets * 3 / 4. The division is exact because bucket counts are multiples of
// four: a capacity of 96 gives 96 * 4 / 3 = 128.
uint32_t bucket_count(const Nhashmap *m) { return static_cast<uint32_t>(Nhashmap_capacity(m)) * 4 / 3; }

// The mask stands in for a modulo and is right only while buckets is a power of two. The initial
// value 0 has to match what the map hashes with, or every order derived from this is wrong.
uint32_t bucket_of(std::string_view key, uint32_t buckets) {
  return glinto::hashlittle(key.data(), key.size(), 0) & (buckets - 1);
}

// The keys are distinct, and their order in the vector serves as the creation order when a test
// puts them one by one.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; i++) keys.push_back("key-" + std::to_string(i));
  return keys;
}

// Collects key copies rather than entries, so the result stays usable after entries are removed.
// The map must not change during the walk.
std::vector<std::string> iterate(Nhashmap *m) {
  std::vector<std::string> out;
  Nhashmap_iterator it;
  for (Nhashmap_entry *e = Nhashmap_first(m, &it); e; e = Nhashmap_next(&it)) out.push_back(key_of(e));
  return out;
}

// Iteration order as it must be: by bucket, each chain in creation order.
std::vector<std::string> bucket_order(std::vector<std::string> keys, uint32_t buckets) {
  // The sort must be stable: keys that share a bucket compare equal, and only a stable sort leaves
  // them in the creation order a chain has.
  std::stable_sort(keys.begin(), keys.end(), [buckets](const std::string &a, const std::string &b) {
    return bucket_of(a, buckets) < bucket_of(b, buckets);
  });
  return keys;
}

}  // namespace

TEST(Lookup3, PublishedValues) {
  struct Case {
    std::string_view key;
    uint32_t initval, hash;
  };
  // The same text under initial values 0 and 1 must hash differently, which shows that the initial
  // value takes part in the result.
  constexpr Case kCases[] = {
      {"", 0, 0xdeadbeef},
      {"Four score and seven years ago", 0, 0x17770551},
      {"Four score and seven years ago", 1, 0xcd628161},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(glinto::hashlittle(c.key.data(), c.key.size(), c.initval), c.hash) << c.key << " " << c.initval;
}

TEST(Lookup3, AlignmentDoesNotMatter) {
  const std::string_view text = "Four score and seven years ago";
  // With the buffer aligned to 8, offsets 0 to 7 cover every address modulo 8. The text has 30
  // bytes, so the furthest copy ends at byte 37 of 64.
  alignas(8) char scratch[64];
  for (size_t offset = 0; offset < 8; offset++) {
    std::memcpy(scratch + offset, text.data(), text.size());
    EXPECT_EQ(glinto::hashlittle(scratch + offset, text.size(), 0), 0x17770551u) << offset;
  }
}

TEST(Nhashmap, BucketCounts) {
  struct Case {
    int32_t expected;
    uint32_t buckets;
  };
  // The bucket count is the smallest power of two, at least 4, whose three quarters exceed the
  // expected size. Expecting 3 therefore gives 8 buckets and capacity 6, since 4 buckets have a
  // capacity of exactly 3. Negative and zero sizes fall to the minimum.
  constexpr Case kCases[] = {
      {-7, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 8}, {8, 16}, {50, 128}, {100, 256}, {500, 1024},
  };
  for (const auto &c : kCases) {
    Map m(Nhashmap_create(c.expected));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Nhashmap_capacity(m.get()), static_cast<int32_t>(c.buckets * 3 / 4)) << c.expected;
    EXPECT_EQ(Nhashmap_size(m.get()), 0);
    EXPECT_EQ(Nhashmap_first(m.get(), nullptr), nullptr);
  }
}

TEST(Nhashmap, EmptyKeyIsOneKey) {
  Map m(Nhashmap_create(8));
  // Starts at a value that put does not report here, so the check for 1 proves that put wrote it.
  int32_t created = -1;
  Nhashmap_entry *empty = Nhashmap_put(m.get(), nullptr, 0, &created);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(created, 1);
  struct Case {
    const void *key;
    int32_t length;
  };
  // A null key is empty whatever its length, -1 measures the string, and length 0 ignores the
  // bytes given. All six spellings must reach the one entry, so no put here may create a second.
  const Case cases[] = {{nullptr, 0}, {nullptr, 9}, {nullptr, -1}, {"", -1}, {"", 0}, {"abc", 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(Nhashmap_get(m.get(), c.key, c.length), empty) << c.length;
    EXPECT_EQ(Nhashmap_put(m.get(), c.key, c.length, &created), empty);
    EXPECT_EQ(created, 0);
  }
  EXPECT_EQ(Nhashmap_size(m.get()), 1);
  int32_t length = -1;
  // The empty key reads back as null with length 0, even when it is looked up through a non-null
  // pointer.
  EXPECT_EQ(Nhashmap_key(empty, &length), nullptr);
  EXPECT_EQ(length, 0);
  Nhashmap_iterator it;
  ASSERT_EQ(Nhashmap_first(m.get(), &it), empty);
  EXPECT_EQ(it.bucket, 0xdeadbeefu & 15);  // the empty key hashes to the initial words
  EXPECT_EQ(Nhashmap_removekey(m.get(), "", -1), 0);
  EXPECT_EQ(Nhashmap_size(m.get()), 0);
}

TEST(Nhashmap, StringKeysWithAndWithoutTheirNul) {
  Map m(Nhashmap_create(8));
  int32_t created = 0;
  // Length -1 measures three bytes, while the explicit 4 below takes the terminator into the key.
  // Keys compare by length and bytes, so these are two entries.
  Nhashmap_entry *measured = Nhashmap_put(m.get(), "abc", -1, &created);
  Nhashmap_entry *with_nul = Nhashmap_put(m.get(), "abc", 4, &created);
  ASSERT_NE(measured, nullptr);
  ASSERT_NE(with_nul, nullptr);
  EXPECT_NE(measured, with_nul);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(Nhashmap_size(m.get()), 2);
  int32_t length = 0;
  EXPECT_STREQ(static_cast<const char *>(Nhashmap_key(measured, &length)), "abc");  // stored NUL-terminated
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Nhashmap_get(m.get(), "abc", 3), measured);
  EXPECT_EQ(Nhashmap_get(m.get(), "abc\0", 4), with_nul);
  Nhashmap_key(with_nul, &length);
  EXPECT_EQ(length, 4);
  // Near misses: one key has the same length and a different last byte, the other is a prefix of a
  // stored key.
  EXPECT_EQ(Nhashmap_contain(m.get(), "abd", -1), 0);
  EXPECT_EQ(Nhashmap_contain(m.get(), "ab", -1), 0);
}

TEST(Nhashmap, ValuesAreCopiedAndReplaced) {
  Map m(Nhashmap_create(8));
  Nhashmap_entry *e = Nhashmap_put(m.get(), "k", -1, nullptr);
  int32_t length = -1;
  // An entry put without a value reads as null and length 0, the same state that clearing a value
  // returns it to.
  EXPECT_EQ(Nhashmap_value(e, &length), nullptr);
  EXPECT_EQ(length, 0);

  struct Case {
    const char *bytes;
    int32_t length;
    std::string want;
  };
  const Case cases[] = {
      {"value", -1, "value"},  // strlen, without the NUL
      {"abc\0def", 7, std::string("abc\0def", 7)},
      {"gone", 0, ""},  // length 0 clears
      {"x", 1, "x"},
      {nullptr, 5, ""},  // no bytes: cleared, nothing read
  };
  for (const auto &c : cases) {
    // Builds a private buffer with exactly the bytes of the case, so it can be overwritten after
    // the call. A null source must not reach the std::string constructor.
    std::string source = c.bytes ? std::string(c.bytes, c.length < 0 ? std::strlen(c.bytes) : size_t(c.length)) : "";
    EXPECT_EQ(Nhashmap_setvalue(e, c.bytes ? source.c_str() : nullptr, c.length), 0);
    source.assign(source.size(), '#');  // the map holds its own copy
    const void *v = Nhashmap_value(e, &length);
    EXPECT_EQ(length, static_cast<int32_t>(c.want.size())) << c.want;
    EXPECT_EQ(v == nullptr, c.want.empty());
    const std::string got = v ? std::string(static_cast<const char *>(v), size_t(length)) : std::string();
    EXPECT_EQ(got, c.want);
  }

  // Putting an existing key does not touch its value.
  Nhashmap_setvalue(e, "kept", -1);
  // Set to 1 beforehand so that the 0 expected below can only come from put.
  int32_t created = 1;
  EXPECT_EQ(Nhashmap_put(m.get(), "k", -1, &created), e);
  EXPECT_EQ(created, 0);
  Nhashmap_value(e, &length);
  EXPECT_EQ(length, 4);
}

TEST(Nhashmap, PointerSet) {
  // How the pool and looper use the map: keys and values are the bytes of pointer variables.
  Map m(Nhashmap_create(50));
  int objects[20];
  for (int &o : objects) {
    int *p = &o;
    // The key is the address of p, not p itself, so the map reads the bytes of the pointer
    // variable. The second loop uses another variable with equal contents and must find the same
    // entry.
    Nhashmap_entry *e = Nhashmap_put(m.get(), &p, sizeof p, nullptr);
    ASSERT_NE(e, nullptr);
    Nhashmap_setvalue(e, &p, sizeof p);
  }
  EXPECT_EQ(Nhashmap_size(m.get()), 20);
  for (int &o : objects) {
    int *p = &o;
    Nhashmap_entry *e = Nhashmap_get(m.get(), &p, sizeof p);
    ASSERT_NE(e, nullptr);
    int32_t length = 0;
    int *back = nullptr;
    std::memcpy(&back, Nhashmap_value(e, &length), sizeof back);
    EXPECT_EQ(length, static_cast<int32_t>(sizeof back));
    EXPECT_EQ(back, &o);
  }
}

TEST(Nhashmap, IteratesInBucketOrder) {
  struct Case {
    int32_t expected;
    int keys;
  };
  // Expecting 8 gives 16 buckets for 10 keys; expecting 1 gives 4 buckets for 40 keys, so chains
  // average ten entries and order within a chain is really tested.
  constexpr Case kCases[] = {
      {8, 10},  // mostly one entry per bucket
      {1, 40},  // four buckets: long chains in creation order
  };
  for (const auto &c : kCases) {
    Map m(Nhashmap_create(c.expected));
    const auto keys = numbered(c.keys);
    for (const auto &k : keys) ASSERT_NE(Nhashmap_put(m.get(), k.data(), int32_t(k.size()), nullptr), nullptr);
    const uint32_t buckets = bucket_count(m.get());
    EXPECT_EQ(iterate(m.get()), bucket_order(keys, buckets)) << c.expected;

    // A second walk checks the iterator's own bucket field against the hash of each key, and that
    // it never goes backwards.
    Nhashmap_iterator it;
    uint32_t last = 0;
    for (Nhashmap_entry *e = Nhashmap_first(m.get(), &it); e; e = Nhashmap_next(&it)) {
      EXPECT_EQ(it.bucket, bucket_of(key_of(e), buckets));
      EXPECT_GE(it.bucket, last);
      last = it.bucket;
    }
    EXPECT_EQ(it.entry, nullptr);
    EXPECT_EQ(Nhashmap_next(&it), nullptr);  // stays at the end
    EXPECT_EQ(Nhashmap_next(&it), nullptr);
  }
  EXPECT_EQ(Nhashmap_next(nullptr), nullptr);
  // An iterator that was never started has no map to walk, so next must return null instead of
  // following its pointers.
  Nhashmap_iterator blank{nullptr, nullptr, 0};
  EXPECT_EQ(Nhashmap_next(&blank), nullptr);
}

TEST(Nhashmap, RemovingKeepsChainsIntact) {
  // Four buckets and 40 keys, so removals hit chain heads, middles and tails.
  Map m(Nhashmap_create(1));
  const auto keys = numbered(40);
  for (const auto &k : keys) Nhashmap_put(m.get(), k.c_str(), -1, nullptr);

  std::vector<std::string> kept;
  for (size_t i = 0; i < keys.size(); i++) {
    // Drops indexes 0, 3, up to 39: 14 keys go and 26 stay. The survivors must keep their relative
    // order within each chain, which the comparison with bucket_order checks.
    if (i % 3 == 0) {
      EXPECT_EQ(Nhashmap_removekey(m.get(), keys[i].c_str(), -1), 0);
    } else {
      kept.push_back(keys[i]);
    }
  }
  EXPECT_EQ(Nhashmap_size(m.get()), static_cast<int32_t>(kept.size()));
  EXPECT_EQ(iterate(m.get()), bucket_order(kept, 4));
  for (const auto &k : keys)
    EXPECT_EQ(Nhashmap_contain(m.get(), k.c_str(), -1), std::count(kept.begin(), kept.end(), k));

  // Absent keys change nothing.
  EXPECT_EQ(Nhashmap_removekey(m.get(), keys[0].c_str(), -1), -1);
  EXPECT_EQ(Nhashmap_removekey(m.get(), "never", -1), -1);
  EXPECT_EQ(Nhashmap_size(m.get()), static_cast<int32_t>(kept.size()));

  // Collect first, then remove: the way callers empty a map they iterate.
  std::vector<Nhashmap_entry *> collected;
  Nhashmap_iterator it;
  for (Nhashmap_entry *e = Nhashmap_first(m.get(), &it); e; e = Nhashmap_next(&it)) collected.push_back(e);
  for (Nhashmap_entry *e : collected) EXPECT_EQ(Nhashmap_remove(m.get(), e), 0);
  EXPECT_EQ(Nhashmap_size(m.get()), 0);
  EXPECT_EQ(Nhashmap_first(m.get(), &it), nullptr);
  EXPECT_EQ(Nhashmap_collisions(m.get()), 0);
}

TEST(Nhashmap, RemoveRefusesEntriesOfAnotherMap) {
  // Both maps have the same bucket count and an equal key, so the hash and the key bytes cannot
  // tell the entries apart. Removal has to go by the identity of the entry.
  Map a(Nhashmap_create(8)), b(Nhashmap_create(8));
  Nhashmap_entry *e = Nhashmap_put(a.get(), "shared", -1, nullptr);
  Nhashmap_put(b.get(), "shared", -1, nullptr);
  EXPECT_EQ(Nhashmap_remove(b.get(), e), -1);
  EXPECT_EQ(Nhashmap_remove(nullptr, e), -1);
  EXPECT_EQ(Nhashmap_size(b.get()), 1);
  EXPECT_EQ(Nhashmap_get(a.get(), "shared", -1), e);  // still whole in its own map
  EXPECT_EQ(Nhashmap_remove(a.get(), nullptr), -1);
}

TEST(Nhashmap, FixedBucketsTakeAnyLoad) {
  Map m(Nhashmap_create(50));
  const auto keys = numbered(1000);
  std::set<uint32_t> used;
  for (const auto &k : keys) {
    ASSERT_NE(Nhashmap_put(m.get(), k.c_str(), -1, nullptr), nullptr);
    // Records which of the 128 buckets are occupied. Each occupied bucket holds one entry without
    // collision, so collisions are the entries minus the occupied buckets.
    used.insert(bucket_of(k, 128));
  }
  EXPECT_EQ(Nhashmap_size(m.get()), 1000);
  EXPECT_EQ(Nhashmap_capacity(m.get()), 96);  // never rehashed
  for (const auto &k : keys) ASSERT_TRUE(Nhashmap_contain(m.get(), k.c_str(), -1)) << k;
  EXPECT_EQ(Nhashmap_collisions(m.get()), 1000 - static_cast<int32_t>(used.size()));
  // At most 128 of the 1000 entries can be first in a bucket, which leaves at least 872 collisions
  // whatever the hash does.
  EXPECT_GE(Nhashmap_collisions(m.get()), 872);
}

TEST(Nhashmap, CallerTakenLockGuardsSharedUse) {
  Map m(Nhashmap_create(50));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) {
    // The thread number is captured by value because the loop changes it while the threads run. It
    // also prefixes the keys, so no two threads put the same one.
    threads.emplace_back([&m, t] {
      for (int i = 0; i < 200; i++) {
        std::string k = std::to_string(t) + ":" + std::to_string(i);
        // One lock covers both the put and the removal, so other threads see the pair as a single
        // step.
        EXPECT_EQ(Nhashmap_lock(m.get()), 0);
        Nhashmap_put(m.get(), k.c_str(), -1, nullptr);
        if (i % 2) Nhashmap_removekey(m.get(), k.c_str(), -1);
        EXPECT_EQ(Nhashmap_unlock(m.get()), 0);
      }
    });
  }
  for (auto &t : threads) t.join();
  // Each thread removes its 100 odd-numbered keys and leaves 100, so four threads leave 400.
  EXPECT_EQ(Nhashmap_size(m.get()), 400);
}

TEST(Nhashmap, NullHandles) {
  // A nonzero start shows that the getters set the length to 0 even for a null entry; it is set
  // again before the second getter.
  int32_t length = 5;
  EXPECT_EQ(Nhashmap_release(nullptr), -1);
  EXPECT_EQ(Nhashmap_size(nullptr), 0);
  EXPECT_EQ(Nhashmap_put(nullptr, "k", -1, nullptr), nullptr);
  EXPECT_EQ(Nhashmap_get(nullptr, "k", -1), nullptr);
  EXPECT_EQ(Nhashmap_contain(nullptr, "k", -1), 0);
  EXPECT_EQ(Nhashmap_key(nullptr, &length), nullptr);
  EXPECT_EQ(length, 0);
  length = 5;
  EXPECT_EQ(Nhashmap_value(nullptr, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(Nhashmap_setvalue(nullptr, "v", -1), -1);
  EXPECT_EQ(Nhashmap_removekey(nullptr, "k", -1), -1);
  EXPECT_EQ(Nhashmap_first(nullptr, nullptr), nullptr);
  EXPECT_EQ(Nhashmap_capacity(nullptr), 0);
  EXPECT_EQ(Nhashmap_collisions(nullptr), 0);

  // An empty map leaves the caller's iterator as it was.
  Map m(Nhashmap_create(4));
  // 77 is a marker: if first wrote to the iterator before finding the map empty, it would be lost.
  Nhashmap_iterator it{nullptr, nullptr, 77};
  EXPECT_EQ(Nhashmap_first(m.get(), &it), nullptr);
  EXPECT_EQ(it.bucket, 77u);
}
