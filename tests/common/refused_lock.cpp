/*
 * Swaps a std::mutex's native mutex for an error-checking one and holds it until destruction.
 */
#include "common/refused_lock.h"

#include <glinto/support/memory.h>

#include <pthread.h>

#include <gtest/gtest.h>

namespace glinto::test {

RefusedLock::RefusedLock(std::mutex &mutex) : mutex_(&mutex) {
  pthread_mutex_t *handle = mutex.native_handle();
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
  // Destroying a locked mutex is undefined or fails, hence the unlocked precondition.
  EXPECT_EQ(pthread_mutex_destroy(handle), 0);
  EXPECT_EQ(pthread_mutex_init(handle, &attributes), 0);
  pthread_mutexattr_destroy(&attributes);
  EXPECT_EQ(pthread_mutex_lock(handle), 0);
}

RefusedLock::~RefusedLock() {
  // Must run on the constructing thread; an error-checking mutex refuses unlocking by others.
  if (mutex_) pthread_mutex_unlock(mutex_->native_handle());
}

std::mutex &mutex_of(void *object) { return *static_cast<std::mutex *>(static_cast<nobject *>(object)->mutex); }

}  // namespace glinto::test
