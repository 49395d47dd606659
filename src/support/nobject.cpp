/*
 * Gives C structs that begin with an nobject header a lock and a reference count. Creation
 * allocates the mutex apart from the object, and the count is read and changed only under that
 * mutex. The release that finds the count at 1 or 0 destroys the object.
 */
#include <glinto/support/memory.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "support/log.h"

namespace {

std::mutex *mutex_of(void *object) { return static_cast<std::mutex *>(static_cast<nobject *>(object)->mutex); }

bool lock(void *object) noexcept {
  try {
    mutex_of(object)->lock();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

extern "C" {

// The count starts at 0, so the creator's object needs no retain before its single release. Bytes
// past the header are uninitialised and are the caller's to fill.
GLINTO_API void *nobject_create(uint32_t size, nobject_destroy_fn destroy) noexcept {
  if (size < sizeof(nobject)) return nullptr;
  std::unique_ptr<std::mutex> mutex(new (std::nothrow) std::mutex);
  if (!mutex) return nullptr;
  auto *object = static_cast<nobject *>(Nmem_malloc(size));
  if (!object) return nullptr;
  object->mutex = mutex.release();
  object->destroy = destroy;
  object->refcount = 0;
  return object;
}

GLINTO_API int32_t nobject_lock(void *object) noexcept {
  if (!object) return 0;
  if (lock(object)) return 0;
  glinto::log_error("corva::nobject", "failed to lock nobject");
  return -1;
}

GLINTO_API int32_t nobject_unlock(void *object) noexcept {
  if (!object) return 0;
  mutex_of(object)->unlock();  // std::mutex::unlock cannot fail
  return 0;
}

GLINTO_API void *nobject_retain(void *object) noexcept {
  if (!object || !lock(object)) return nullptr;
  static_cast<nobject *>(object)->refcount++;
  mutex_of(object)->unlock();
  return object;
}

// Returns the references left, 0 once destroyed, or -1 when the lock is refused and nothing
// changed. After two retains, the first release returns 1 and the second destroys.
GLINTO_API int32_t nobject_release(void *object) noexcept {
  if (!object) return 0;
  if (!lock(object)) return -1;
  auto *header = static_cast<nobject *>(object);
  if (header->refcount > 1) {
    uint32_t left = --header->refcount;
    mutex_of(object)->unlock();
    return static_cast<int32_t>(left);
  }
  // The destroy function frees the object itself, so keep the mutex apart first.
  std::unique_ptr<std::mutex> mutex(mutex_of(object));
  // The object's lock is held during this call, so a destroy function must not lock, retain or
  // release the same object.
  if (header->destroy)
    header->destroy(object);
  else
    Nmem_free(object);
  // Unlocked before the unique_ptr deletes it, since destroying a held std::mutex is undefined.
  mutex->unlock();
  return 0;
}
}
