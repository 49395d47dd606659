/*
 * Maps byte-string keys to byte-string values in a hash table with chained buckets, owning copies
 * of both. Lookups and insertions first turn the key into a length and hash through make_key, then
 * search one chain with find. The bucket count never changes after creation, so an entry keeps its
 * address until it is removed or the map is released. No function takes the mutex on its own:
 * callers that share a map bracket their calls, and their use of returned entries, with
 * Nhashmap_lock and Nhashmap_unlock.
 */
#include "support/hashmap.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "support/lookup3.h"

namespace {

// The key as the map sees it: a null key or a length of 0 is the empty key.
struct Key {
  const unsigned char *bytes;
  int32_t length;
  bool from_strlen;
  uint32_t hash;
};

// A negative length means a NUL-terminated string. "ab" with length -1 and "ab" with length 2 give
// the same length and hash, hence the same key.
bool make_key(const void *key, int32_t length, Key *out) {
  out->bytes = static_cast<const unsigned char *>(key);
  out->from_strlen = false;
  if (!key) {
    out->length = 0;
  } else if (length < 0) {
    size_t n = std::strlen(static_cast<const char *>(key));
    // Leaves room for the NUL that put stores after such a key.
    if (n > static_cast<size_t>(INT32_MAX - 1)) return false;
    out->length = static_cast<int32_t>(n);
    out->from_strlen = true;
  } else {
    out->length = length;
  }
  if (out->length == 0) out->bytes = nullptr;
  out->hash = glinto::hashlittle(out->bytes, static_cast<size_t>(out->length), 0);
  return true;
}

int32_t effective_length(const Nhashmap_entry *e) { return e->key ? e->keyLength : 0; }

}  // namespace

Nhashmap_entry *Nhashmap::find(const void *key, int32_t length, uint32_t hash) const {
  // The mask works as a modulo because bucketCount is a power of two: with 8 buckets, hash 29 goes
  // to bucket 5.
  for (Nhashmap_entry *e = buckets[hash & (bucketCount - 1)]; e; e = e->next) {
    int32_t have = effective_length(e);
    if (have == 0 && length == 0) return e;
    // Length and hash are compared first, so the key bytes are read only for a likely match and
    // memcmp never runs past the stored key.
    if (have == length && e->hash == hash &&
        (e->key.get() == key || std::memcmp(e->key.get(), key, static_cast<size_t>(length)) == 0))
      return e;
  }
  return nullptr;
}

extern "C" {

GLINTO_API Nhashmap *Nhashmap_create(int32_t expected) noexcept {
  // The smallest power of two above 4n/3, so a map holding n entries is at most 3/4 full.
  uint64_t count = 4;
  if (expected > 1) {
    // For 12 expected entries the load is 16 and the loop goes on to 32 buckets; for 3 it is 4,
    // giving 8. The 64-bit product cannot overflow.
    uint64_t load = static_cast<uint64_t>(expected) * 4 / 3;
    count = 1;
    while (count <= load) count <<= 1;
  }
  if (count > (uint64_t{1} << 31) || count > SIZE_MAX / sizeof(Nhashmap_entry *)) return nullptr;
  std::unique_ptr<Nhashmap> map(new (std::nothrow) Nhashmap);
  if (!map) return nullptr;
  // calloc leaves each chain empty. If it fails, bucketCount is still 0, so the map's destructor
  // does not touch the missing array.
  map->buckets.reset(static_cast<Nhashmap_entry **>(std::calloc(static_cast<size_t>(count), sizeof(Nhashmap_entry *))));
  if (!map->buckets) return nullptr;
  map->bucketCount = static_cast<uint32_t>(count);
  return map.release();
}

GLINTO_API int32_t Nhashmap_release(Nhashmap *map) noexcept {
  if (!map) return -1;
  delete map;
  return 0;
}

GLINTO_API int32_t Nhashmap_size(const Nhashmap *map) noexcept { return map ? map->size : 0; }

GLINTO_API int32_t Nhashmap_lock(Nhashmap *map) noexcept {
  if (!map) return 0;
  // Locking a std::mutex may throw, and an exception leaving this noexcept function would end the
  // process. The mutex is not recursive: a thread must not lock it twice.
  try {
    map->mutex.lock();
    return 0;
  } catch (...) {
    return -1;
  }
}

GLINTO_API int32_t Nhashmap_unlock(Nhashmap *map) noexcept {
  if (map) map->mutex.unlock();  // std::mutex::unlock cannot fail
  return 0;
}

GLINTO_API Nhashmap_entry *Nhashmap_put(Nhashmap *map, const void *key, int32_t length, int32_t *created) noexcept {
  if (!map) return nullptr;
  Key k;
  if (!make_key(key, length, &k)) {
    errno = ENOMEM;
    return nullptr;
  }
  // An existing entry comes back with its value untouched; created tells the caller which case it
  // was. On failure created is not written.
  if (Nhashmap_entry *found = map->find(k.bytes, k.length, k.hash)) {
    if (created) *created = 0;
    return found;
  }
  if (map->size == INT32_MAX) {
    errno = ENOMEM;
    return nullptr;
  }
  std::unique_ptr<Nhashmap_entry> entry(new (std::nothrow) Nhashmap_entry);
  if (!entry) {
    errno = ENOMEM;
    return nullptr;
  }
  if (k.length > 0) {
    // A key measured with strlen keeps its NUL, so it can be read back as a string.
    size_t n = static_cast<size_t>(k.length) + (k.from_strlen ? 1 : 0);
    entry->key.reset(static_cast<unsigned char *>(std::malloc(n)));
    if (!entry->key) {
      errno = ENOMEM;
      return nullptr;
    }
    std::memcpy(entry->key.get(), k.bytes, static_cast<size_t>(k.length));
    if (k.from_strlen) entry->key[k.length] = 0;
  }
  // The stored hash lets find skip unequal keys and lets remove locate the bucket without hashing
  // again.
  entry->keyLength = k.length;
  entry->hash = k.hash;
  // New entries go at the end of their chain: chains keep creation order.
  Nhashmap_entry **link = &map->bucket_of(k.hash);
  while (*link) link = &(*link)->next;
  *link = entry.release();
  map->size++;
  if (created) *created = 1;
  return *link;
}

GLINTO_API Nhashmap_entry *Nhashmap_get(const Nhashmap *map, const void *key, int32_t length) noexcept {
  if (!map) return nullptr;
  Key k;
  if (!make_key(key, length, &k)) return nullptr;
  return map->find(k.bytes, k.length, k.hash);
}

GLINTO_API int32_t Nhashmap_contain(const Nhashmap *map, const void *key, int32_t length) noexcept {
  return Nhashmap_get(map, key, length) ? 1 : 0;
}

// The pointer belongs to the entry and dies with it. Null with length 0 stands for the empty key
// as well as for a null entry.
GLINTO_API const void *Nhashmap_key(const Nhashmap_entry *entry, int32_t *length) noexcept {
  if (length) *length = entry ? entry->keyLength : 0;
  return entry ? entry->key.get() : nullptr;
}

GLINTO_API void *Nhashmap_value(const Nhashmap_entry *entry, int32_t *length) noexcept {
  if (length) *length = entry ? entry->valueLength : 0;
  return entry ? entry->value.get() : nullptr;
}

// A negative length measures a string, but its NUL is not stored: "abc" becomes 3 bytes.
GLINTO_API int32_t Nhashmap_setvalue(Nhashmap_entry *entry, const void *bytes, int32_t length) noexcept {
  if (!entry) return -1;
  // No bytes is an empty value whatever the length, rather than a read through null.
  size_t n = !bytes ? 0 : length < 0 ? std::strlen(static_cast<const char *>(bytes)) : static_cast<size_t>(length);
  if (n > static_cast<size_t>(INT32_MAX)) {
    errno = ENOMEM;
    return -1;
  }
  glinto::Owned<&glinto::free_block, unsigned char[]> copy;
  if (n > 0) {
    copy.reset(static_cast<unsigned char *>(std::malloc(n)));
    if (!copy) {
      errno = ENOMEM;
      return -1;
    }
    std::memcpy(copy.get(), bytes, n);
  }
  // The old value is released only now, so a failed allocation leaves it intact and bytes may
  // point into it.
  entry->value = std::move(copy);
  entry->valueLength = static_cast<int32_t>(n);
  return 0;
}

GLINTO_API int32_t Nhashmap_remove(Nhashmap *map, Nhashmap_entry *entry) noexcept {
  if (!map || !entry) return -1;
  // Free only what this map holds: an entry linked elsewhere would be left dangling.
  for (Nhashmap_entry **link = &map->bucket_of(entry->hash); *link; link = &(*link)->next) {
    if (*link == entry) {
      *link = entry->next;
      map->size--;
      delete entry;
      return 0;
    }
  }
  return -1;
}

GLINTO_API int32_t Nhashmap_removekey(Nhashmap *map, const void *key, int32_t length) noexcept {
  Nhashmap_entry *entry = Nhashmap_get(map, key, length);
  return entry ? Nhashmap_remove(map, entry) : -1;
}

// The walk goes by bucket, and by creation order within one. An empty map returns null and leaves
// the iterator unwritten.
GLINTO_API Nhashmap_entry *Nhashmap_first(Nhashmap *map, Nhashmap_iterator *iterator) noexcept {
  if (!map) return nullptr;
  for (uint32_t i = 0; i < map->bucketCount; i++) {
    if (Nhashmap_entry *e = map->buckets[i]) {
      if (iterator) *iterator = Nhashmap_iterator{map, e, i};
      return e;
    }
  }
  return nullptr;
}

GLINTO_API Nhashmap_entry *Nhashmap_next(Nhashmap_iterator *iterator) noexcept {
  if (!iterator || !iterator->map || !iterator->entry) return nullptr;
  // This reads the current entry, so step past an entry before removing it. At the end the
  // iterator's entry becomes null, and further calls keep returning null.
  if (Nhashmap_entry *next = iterator->entry->next) return iterator->entry = next;
  const Nhashmap *map = iterator->map;
  for (uint32_t i = iterator->bucket + 1; i < map->bucketCount; i++) {
    if (Nhashmap_entry *e = map->buckets[i]) {
      iterator->bucket = i;
      return iterator->entry = e;
    }
  }
  return iterator->entry = nullptr;
}

// Three quarters of the buckets, such as 24 for 32. It is no limit: put goes on beyond it with
// longer chains.
GLINTO_API int32_t Nhashmap_capacity(const Nhashmap *map) noexcept {
  return map ? static_cast<int32_t>(static_cast<uint64_t>(map->bucketCount) * 3 / 4) : 0;
}

// Counts the entries behind the first in their bucket, so a chain of 3 adds 2.
GLINTO_API int32_t Nhashmap_collisions(const Nhashmap *map) noexcept {
  if (!map) return 0;
  int32_t collisions = 0;
  for (uint32_t i = 0; i < map->bucketCount; i++)
    if (const Nhashmap_entry *e = map->buckets[i])
      for (e = e->next; e; e = e->next) collisions++;
  return collisions;
}
}
