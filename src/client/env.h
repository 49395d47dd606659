// The environment's record, for the client's own translation units (calls, logins,
// photo downloads, uploads).
#pragma once

#include <glinto/client/call.h>
#include <glinto/client/env.h>
#include <glinto/corva/memory.h>
#include <glinto/tidewire/looper.h>
#include <glinto/tidewire/pool.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace glinto::client {

struct MemFree {
  void operator()(void *p) const noexcept { Nmem_free(p); }
};
using OwnedString = std::unique_ptr<char, MemFree>;

struct LooperRelease {
  void operator()(httppoollooper *p) const noexcept { httppoollooper_release(p); }
};
struct PoolRelease {
  void operator()(httppool *p) const noexcept { httppool_release(p); }
};
struct RequestRelease {
  void operator()(httprequest *p) const noexcept { httprequest_release(p); }
};
using RequestPtr = std::unique_ptr<httprequest, RequestRelease>;

// A copy made with the library's allocator; null for null (and when memory runs out).
OwnedString copy_string(const char *text) noexcept;

class PhotoCacheFront;  // client/photos.h

}  // namespace glinto::client

struct glintoEnv {
  std::unique_ptr<httppoollooper, glinto::client::LooperRelease> looper;
  std::unique_ptr<httppool, glinto::client::PoolRelease> apiPool;
  std::unique_ptr<httppool, glinto::client::PoolRelease> photoPool;
  std::unique_ptr<httppool, glinto::client::PoolRelease> uploadPool;

  // The photo caches, attached by the photo-cache code together with the function
  // that releases them (called after the pools, which may still consult them).
  glinto::client::PhotoCacheFront *photoCacheFront = nullptr;
  void (*releasePhotoCaches)(glintoEnv *env) = nullptr;

  // Guarded by mutex.
  glinto::client::OwnedString appKey, appSecret;
  glinto::client::OwnedString token, tokenSecret;
  glinto::client::OwnedString apiEndpoint, uploadEndpoint, autoUploadEndpoint, resumableUploadEndpoint;
  glinto::client::OwnedString loginHost, secureHost;
  std::mutex mutex;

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
httprequest *push(glintoEnv *env, httppool *pool, httprequest *request, glintoUserCallback userCallback,
                  void *userData, int32_t dataType, httprequest_callback completion) noexcept;

// Hands the body to the context's user callback, decoded when its data type is
// JSON, then frees the context.
int32_t json_completion(httprequest *request) noexcept;

}  // namespace glinto::client
