/*
 * A singly linked list of caller-owned pointers, with constant-time adding at both ends and
 * removal at the front. head and tail are both null exactly when the queue is empty, and size
 * follows each change. It takes no lock, so threads sharing a queue must serialise their calls.
 */
#include <glinto/support/array.h>

#include <cstdint>
#include <cstdlib>
#include <new>

struct Nqueue_node {
  void *value;
  Nqueue_node *next;
};

struct Nqueue {
  int32_t size = 0;
  Nqueue_node *head = nullptr;
  Nqueue_node *tail = nullptr;

  // Frees the nodes only; the values they point to stay with the caller.
  ~Nqueue() {
    while (head) pop();
  }

  // A stored null looks the same as an empty queue, so check the size first where nulls are
  // pushed.
  void *pop() noexcept {
    Nqueue_node *node = head;
    if (!node) return nullptr;
    head = node->next;
    if (!head) tail = nullptr;  // a stale tail would make the next push link into freed memory
    size--;
    void *value = node->value;
    delete node;
    return value;
  }
};

extern "C" {

GLINTO_API Nqueue *Nqueue_create(void) noexcept { return new (std::nothrow) Nqueue; }

GLINTO_API int32_t Nqueue_push(Nqueue *queue, void *value) noexcept {
  // Refusing at INT32_MAX keeps the size from overflowing, and the new size returned is therefore
  // always positive.
  if (!queue || queue->size == INT32_MAX) return -1;
  auto *node = new (std::nothrow) Nqueue_node{value, nullptr};
  if (!node) return -1;
  if (queue->tail)
    queue->tail->next = node;
  else
    queue->head = node;
  queue->tail = node;
  return ++queue->size;
}

// Adds at the front: after pushing A and B, inserting C pops as C, A, B.
GLINTO_API int32_t Nqueue_insert(Nqueue *queue, void *value) noexcept {
  if (!queue || queue->size == INT32_MAX) return -1;
  auto *node = new (std::nothrow) Nqueue_node{value, queue->head};
  if (!node) return -1;
  queue->head = node;
  // In an empty queue the new node is also the last one; without this the next push would
  // overwrite head and lose it.
  if (!queue->tail) queue->tail = node;
  return ++queue->size;
}

GLINTO_API void *Nqueue_pop(Nqueue *queue) noexcept { return queue ? queue->pop() : nullptr; }

GLINTO_API void *Nqueue_fetch(const Nqueue *queue) noexcept {
  return queue && queue->head ? queue->head->value : nullptr;
}

GLINTO_API int32_t Nqueue_size(const Nqueue *queue) noexcept { return queue ? queue->size : 0; }

// Nodes stay owned by the queue. One that is popped is freed, so fetch its successor before
// popping during a walk.
GLINTO_API Nqueue_node *Nqueue_first(const Nqueue *queue) noexcept { return queue ? queue->head : nullptr; }

GLINTO_API Nqueue_node *Nqueue_next(const Nqueue *queue, const Nqueue_node *node) noexcept {
  return queue && node ? node->next : nullptr;
}

GLINTO_API void *Nqueue_value(const Nqueue_node *node) noexcept { return node ? node->value : nullptr; }

// Returns a malloc block of size entries that the caller frees, or null for an empty queue. The
// queue keeps its own order, and compare receives pointers to the entries, not the values
// themselves.
GLINTO_API void **Nqueue_array(const Nqueue *queue, Nqueue_compareFunc compare) noexcept {
  if (!queue || queue->size <= 0) return nullptr;
  auto *values = static_cast<void **>(std::malloc(static_cast<size_t>(queue->size) * sizeof(void *)));
  if (!values) return nullptr;
  size_t n = 0;
  for (const Nqueue_node *node = queue->head; node; node = node->next) values[n++] = node->value;
  if (compare && n > 1) std::qsort(values, n, sizeof(void *), compare);
  return values;
}

GLINTO_API int32_t Nqueue_release(Nqueue *queue) noexcept {
  delete queue;
  return 0;
}
}
