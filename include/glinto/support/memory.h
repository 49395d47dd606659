/* Allocation wrappers, the growable byte buffer and ref-counted objects. */
#ifndef GLINTO_SUPPORT_MEMORY_H
#define GLINTO_SUPPORT_MEMORY_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_API void *Nmem_malloc(uint32_t size) GLINTO_NOEXCEPT;
GLINTO_API void *Nmem_realloc(void *block, uint32_t size) GLINTO_NOEXCEPT;
GLINTO_API void Nmem_free(void *block) GLINTO_NOEXCEPT;
GLINTO_API char *Nmem_strdup(const char *text) GLINTO_NOEXCEPT;
GLINTO_API void *Nmem_calloc(uint32_t count, uint32_t size) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nmem_isaligned(const void *pointer, uint32_t alignment) GLINTO_NOEXCEPT;
/* Returns the block to free; *aligned (when given) receives the aligned address inside it. */
GLINTO_API void *Nmem_malloc_aligned(uint32_t alignment, uint32_t size, void **aligned) GLINTO_NOEXCEPT;

/* Growable NUL-terminated byte buffer. */
typedef struct Nbuffer Nbuffer;

GLINTO_API Nbuffer *Nbuffer_init(int32_t size) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nbuffer_append(Nbuffer *buffer, const void *bytes, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nbuffer_append_format(Nbuffer *buffer, const char *format, ...) GLINTO_NOEXCEPT GLINTO_PRINTF(2, 3);
GLINTO_API int32_t Nbuffer_append_integer(Nbuffer *buffer, int32_t value) GLINTO_NOEXCEPT;
/* Hands the data (free with Nmem_free) to the caller and frees the buffer record. */
GLINTO_API char *Nbuffer_detach(Nbuffer *buffer, int32_t *length) GLINTO_NOEXCEPT;
GLINTO_API void Nbuffer_fini(Nbuffer *buffer) GLINTO_NOEXCEPT;
/* Read-only views for callers that build text and look at it before detaching. */
GLINTO_API const char *Nbuffer_data(const Nbuffer *buffer) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nbuffer_length(const Nbuffer *buffer) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nbuffer_capacity(const Nbuffer *buffer) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nbuffer_status(const Nbuffer *buffer) GLINTO_NOEXCEPT;

/* The header that begins every shared object. A new object has refcount 0 and
 * belongs to its creator; the release that finds the count at 0 or 1 destroys. */
typedef void (*nobject_destroy_fn)(void *object);

typedef struct nobject {
  void *mutex;                /* the object's own lock, allocated apart */
  nobject_destroy_fn destroy; /* frees the type's fields, then the object with Nmem_free */
  uint32_t refcount;
} nobject;

GLINTO_API void *nobject_create(uint32_t size, nobject_destroy_fn destroy) GLINTO_NOEXCEPT;
GLINTO_API int32_t nobject_lock(void *object) GLINTO_NOEXCEPT;
GLINTO_API int32_t nobject_unlock(void *object) GLINTO_NOEXCEPT;
GLINTO_API void *nobject_retain(void *object) GLINTO_NOEXCEPT;
GLINTO_API int32_t nobject_release(void *object) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
