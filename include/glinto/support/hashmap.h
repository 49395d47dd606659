/* Byte-string keyed hash map with a fixed bucket count. */
#ifndef GLINTO_SUPPORT_HASHMAP_H
#define GLINTO_SUPPORT_HASHMAP_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

/* Keys and values are copied in. A negative key length means a NUL-terminated string
 * (its strlen is taken); a null key or any key of length 0 is the one empty key.
 * No operation locks: callers sharing a map bracket each access with Nhashmap_lock. */
typedef struct Nhashmap Nhashmap;
typedef struct Nhashmap_entry Nhashmap_entry;

/* Held by the caller and filled by Nhashmap_first. The map must not change while it is in use. */
typedef struct Nhashmap_iterator {
  Nhashmap *map;
  Nhashmap_entry *entry; /* the current entry; null past the end */
  uint32_t bucket;       /* the current entry's bucket */
} Nhashmap_iterator;

GLINTO_API Nhashmap *Nhashmap_create(int32_t expected) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nhashmap_release(Nhashmap *map) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nhashmap_size(const Nhashmap *map) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nhashmap_lock(Nhashmap *map) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nhashmap_unlock(Nhashmap *map) GLINTO_NOEXCEPT;

/* The entry for the key, created when missing (*created = 1) or found (*created = 0,
 * value untouched). Null with errno = ENOMEM when memory runs out. */
GLINTO_API Nhashmap_entry *Nhashmap_put(Nhashmap *map, const void *key, int32_t length,
                                        int32_t *created) GLINTO_NOEXCEPT;
GLINTO_API Nhashmap_entry *Nhashmap_get(const Nhashmap *map, const void *key, int32_t length) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nhashmap_contain(const Nhashmap *map, const void *key, int32_t length) GLINTO_NOEXCEPT;

GLINTO_API const void *Nhashmap_key(const Nhashmap_entry *entry, int32_t *length) GLINTO_NOEXCEPT;
GLINTO_API void *Nhashmap_value(const Nhashmap_entry *entry, int32_t *length) GLINTO_NOEXCEPT;
/* Replaces the value with a copy (length 0 clears it); 0, or -1 with errno = ENOMEM
 * when the copy cannot be made (the old value stays) or for a null entry. */
GLINTO_API int32_t Nhashmap_setvalue(Nhashmap_entry *entry, const void *bytes, int32_t length) GLINTO_NOEXCEPT;

/* Unlinks and frees the entry; -1 (nothing freed) when it is not an entry of this map. */
GLINTO_API int32_t Nhashmap_remove(Nhashmap *map, Nhashmap_entry *entry) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nhashmap_removekey(Nhashmap *map, const void *key, int32_t length) GLINTO_NOEXCEPT;

/* Iteration in bucket order, not insertion order. */
GLINTO_API Nhashmap_entry *Nhashmap_first(Nhashmap *map, Nhashmap_iterator *iterator) GLINTO_NOEXCEPT;
GLINTO_API Nhashmap_entry *Nhashmap_next(Nhashmap_iterator *iterator) GLINTO_NOEXCEPT;

/* Entries at a load of three quarters of the bucket count. */
GLINTO_API int32_t Nhashmap_capacity(const Nhashmap *map) GLINTO_NOEXCEPT;
/* Entries that are not the first of their bucket. */
GLINTO_API int32_t Nhashmap_collisions(const Nhashmap *map) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
