// The environment's record, for the client's own translation units (calls, logins,
// photo downloads, uploads).
#pragma once

#include <glinto/client/call.h>
#include <glinto/client/env.h>
#include <glinto/support/memory.h>
#include <glinto/http/looper.h>
#include <glinto/http/pool.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "support/owned.h"
#include "support/thread_annotations.h"

namespace glinto::client {

using RequestPtr = Owned<&httprequest_release>;

// A copy made with the library's allocator; null for null (and when memory runs out).
OwnedText copy_string(const char *text) noexcept;

class PhotoCacheFront;  // client/photos.h

}  // namespace glinto::client

struct glintoEnv {
  glinto::Owned<&httppoollooper_release> looper;
  glinto::Owned<&httppool_release> apiPool;
  glinto::Owned<&httppool_release> photoPool;
  glinto::Owned<&httppool_release> uploadPool;

  // The photo caches, attached by the photo-cache code together with the function
  // that releases them (called after the pools, which may still consult them).
  glinto::client::PhotoCacheFront *photoCacheFront = nullptr;
  void (*releasePhotoCaches)(glintoEnv *env) = nullptr;

  // Also taken by the application through glintoEnv_lock, around the C setters and
  // getters of the fields below.
  glinto::Mutex mutex;
  glinto::OwnedText appKey GUARDED_BY(mutex), appSecret GUARDED_BY(mutex);
  glinto::OwnedText token GUARDED_BY(mutex), tokenSecret GUARDED_BY(mutex);
  glinto::OwnedText apiEndpoint GUARDED_BY(mutex), uploadEndpoint GUARDED_BY(mutex);
  glinto::OwnedText autoUploadEndpoint GUARDED_BY(mutex), resumableUploadEndpoint GUARDED_BY(mutex);
  glinto::OwnedText loginHost GUARDED_BY(mutex), secureHost GUARDED_BY(mutex);
  // The thread that holds mutex through glintoEnv_lock (none otherwise): the library's
  // own paths then read the fields under the caller's hold instead of waiting for it.
  std::atomic<std::thread::id> lockHolder{};

  int32_t sslVerify = 1;
  // Set while the environment is released: completions that run then (requests
  // still in the pools end with status 7) cannot queue new requests.
  std::atomic<bool> closing{false};

  ~glintoEnv();
};

namespace glinto::client {

// The push common to every kind of request: a call context with these fields, the
// completion as the request's callback, inserted at the front of pool. The request,
// or null (it stays the caller's, untouched) when anything is missing.
httprequest *push(glintoEnv *env, httppool *pool, httprequest *request, glintoUserCallback userCallback, void *userData,
                  int32_t dataType, httprequest_callback completion) noexcept;

// The environment's fields for the length of a scope: takes the mutex unless this
// thread holds it already through glintoEnv_lock (lock, set, call, unlock), which would
// otherwise wait for itself for ever. Throws std::system_error when the lock is refused.
class SCOPED_CAPABILITY EnvFieldsLock {
 public:
  explicit EnvFieldsLock(glintoEnv *env) ACQUIRE(env->mutex) NO_THREAD_SAFETY_ANALYSIS
      : env_(env),
        owns_(env->lockHolder.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
    if (owns_) env_->mutex.lock();
  }
  ~EnvFieldsLock() RELEASE() NO_THREAD_SAFETY_ANALYSIS {
    if (owns_) env_->mutex.unlock();
  }
  EnvFieldsLock(const EnvFieldsLock &) = delete;
  EnvFieldsLock &operator=(const EnvFieldsLock &) = delete;

 private:
  glintoEnv *env_;
  bool owns_;
};

// Hands the body to the context's user callback, decoded when its data type is
// JSON, then frees the context.
int32_t json_completion(httprequest *request) noexcept;

}  // namespace glinto::client
