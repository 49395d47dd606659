// The map's record, for the library's own code and for tests that reach its lock.
#pragma once

#include <glinto/support/hashmap.h>

#include <cstdint>
#include <mutex>

#include "support/owned.h"

struct Nhashmap_entry {
  glinto::Owned<&glinto::free_block, unsigned char[]> key;  // null for the empty key
  int32_t keyLength = 0;
  glinto::Owned<&glinto::free_block, unsigned char[]> value;
  int32_t valueLength = 0;
  uint32_t hash = 0;
  Nhashmap_entry *next = nullptr;
};

struct Nhashmap {
  glinto::Owned<&glinto::free_block, Nhashmap_entry *[]> buckets;
  uint32_t bucketCount = 0;  // a power of two, fixed for the map's life
  int32_t size = 0;
  std::mutex mutex;

  ~Nhashmap() {
    for (uint32_t i = 0; i < bucketCount; i++) {
      for (Nhashmap_entry *e = buckets[i]; e;) {
        Nhashmap_entry *next = e->next;
        delete e;
        e = next;
      }
    }
  }

  Nhashmap_entry *&bucket_of(uint32_t hash) { return buckets[hash & (bucketCount - 1)]; }
  Nhashmap_entry *find(const void *key, int32_t length, uint32_t hash) const;
};
