/* Pointer arrays and linked queues. Neither has a lock: callers that share one guard it. */
#ifndef GLINTO_SUPPORT_ARRAY_H
#define GLINTO_SUPPORT_ARRAY_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

/* Growable array of pointers. With an element release function set the array owns
 * its elements and calls the function on each one it lets go of. */
typedef struct NArray NArray;
typedef void (*NArray_releaseFunc)(void *element);

GLINTO_API NArray *NArray_createLength(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API NArray *NArray_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t NArray_setElementReleaseFunc(NArray *array, NArray_releaseFunc release) GLINTO_NOEXCEPT;
/* 0 when appended, and 0 without appending for a null element; -1 when growth fails,
 * and then the element stays the caller's. */
GLINTO_API int32_t NArray_append(NArray *array, void *element) GLINTO_NOEXCEPT;
GLINTO_API void *NArray_get(const NArray *array, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API int32_t NArray_length(const NArray *array) GLINTO_NOEXCEPT;
/* Hands the element to the caller; its slot becomes null and the length stays. */
GLINTO_API void *NArray_detach(NArray *array, int32_t index) GLINTO_NOEXCEPT;
/* Releases the element and nulls its slot; the returned pointer is only a token. */
GLINTO_API void *NArray_prune(NArray *array, int32_t index) GLINTO_NOEXCEPT;
/* Releases every element and empties the array; the slots stay allocated. */
GLINTO_API int32_t NArray_reset(NArray *array) GLINTO_NOEXCEPT;
GLINTO_API int32_t NArray_release(NArray *array) GLINTO_NOEXCEPT;

/* Singly linked queue of pointer values: push adds at the tail (FIFO), insert at the
 * head (LIFO); pop takes the head. The queue never owns what its values point to. */
typedef struct Nqueue Nqueue;
typedef struct Nqueue_node Nqueue_node;
/* A qsort comparison: a and b point at two of the values (void *const *). */
typedef int (*Nqueue_compareFunc)(const void *a, const void *b);

GLINTO_API Nqueue *Nqueue_create(void) GLINTO_NOEXCEPT;
/* The new size; -1 for a null queue or when no node can be allocated (the queue is unchanged). */
GLINTO_API int32_t Nqueue_push(Nqueue *queue, void *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nqueue_insert(Nqueue *queue, void *value) GLINTO_NOEXCEPT;
GLINTO_API void *Nqueue_pop(Nqueue *queue) GLINTO_NOEXCEPT;
GLINTO_API void *Nqueue_fetch(const Nqueue *queue) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nqueue_size(const Nqueue *queue) GLINTO_NOEXCEPT;
GLINTO_API Nqueue_node *Nqueue_first(const Nqueue *queue) GLINTO_NOEXCEPT;
GLINTO_API Nqueue_node *Nqueue_next(const Nqueue *queue, const Nqueue_node *node) GLINTO_NOEXCEPT;
GLINTO_API void *Nqueue_value(const Nqueue_node *node) GLINTO_NOEXCEPT;
/* The values from head to tail in a new array (free with Nmem_free), sorted when a
 * comparison is given; null for a null or empty queue or when memory runs out. */
GLINTO_API void **Nqueue_array(const Nqueue *queue, Nqueue_compareFunc compare) GLINTO_NOEXCEPT;
GLINTO_API int32_t Nqueue_release(Nqueue *queue) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
