// The environment's life: creation with its looper and pools, running, release.
#include "client/env.h"

#include "http/http.h"
#include "support/log.h"

namespace {
constexpr char kEnvTag[] = "glinto::env";
}  // namespace

namespace glinto::client {

OwnedText copy_string(const char *text) noexcept { return OwnedText(text ? Nmem_strdup(text) : nullptr); }

namespace {

httppool *make_pool(int32_t maxConnections, int32_t maxHostConnections) noexcept {
  httppool *pool = httppool_create();
  if (pool && maxConnections > 0) {
    httppool_setmaxconnections(pool, maxConnections);
    httppool_setmaxhostconnections(pool, maxHostConnections);
  }
  return pool;
}

}  // namespace
}  // namespace glinto::client

glintoEnv::~glintoEnv() {
  closing = true;
  // The looper first: no thread may drive a pool while it is released.
  looper.reset();
  apiPool.reset();
  photoPool.reset();
  uploadPool.reset();
  if (releasePhotoCaches) releasePhotoCaches(this);
}

extern "C" {

// The new environment is not shared yet: its fields are set without the lock.
GLINTO_API glintoEnv *glintoEnv_create(void) noexcept NO_THREAD_SAFETY_ANALYSIS {
  using namespace glinto::client;
  std::unique_ptr<glintoEnv> env;
  try {
    env = std::make_unique<glintoEnv>();
  } catch (...) {
    return nullptr;
  }
  env->looper.reset(httppoollooper_create());
  env->apiPool.reset(make_pool(10, 5));
  env->photoPool.reset(make_pool(20, 10));
  env->uploadPool.reset(make_pool(0, 0));
  if (!env->looper || !env->apiPool || !env->photoPool || !env->uploadPool) return nullptr;
  for (httppool *pool : {env->apiPool.get(), env->photoPool.get(), env->uploadPool.get()})
    if (httppoollooper_addPool(env->looper.get(), pool) != 0) return nullptr;
  env->apiEndpoint = copy_string(GLINTO_DEFAULT_API_ENDPOINT);
  env->uploadEndpoint = copy_string(GLINTO_DEFAULT_UPLOAD_ENDPOINT);
  env->autoUploadEndpoint = copy_string(GLINTO_DEFAULT_AUTO_UPLOAD_ENDPOINT);
  env->resumableUploadEndpoint = copy_string(GLINTO_DEFAULT_RESUMABLE_UPLOAD_ENDPOINT);
  env->loginHost = copy_string(GLINTO_DEFAULT_LOGIN_HOST);
  env->secureHost = copy_string(GLINTO_DEFAULT_SECURE_HOST);
  if (!env->apiEndpoint || !env->uploadEndpoint || !env->autoUploadEndpoint || !env->resumableUploadEndpoint ||
      !env->loginHost || !env->secureHost)
    return nullptr;
  return env.release();
}

GLINTO_API int32_t glintoEnv_release(glintoEnv *env) noexcept {
  // From a user callback: the looper thread would free the looper it runs on.
  if (env && glinto::http::looper_on_own_thread(env->looper.get())) {
    glinto::log_error("glintoapi", "environment cannot be released from its own looper thread");
    return -1;
  }
  std::unique_ptr<glintoEnv> owned(env);
  return 0;
}

GLINTO_API int32_t glintoEnv_start(glintoEnv *env) noexcept {
  return env ? httppoollooper_start(env->looper.get()) : -1;
}

GLINTO_API int32_t glintoEnv_stop(glintoEnv *env) noexcept {
  return env ? httppoollooper_stop(env->looper.get(), 1) : -1;
}

GLINTO_API int32_t glintoEnv_softstop(glintoEnv *env) noexcept {
  return env ? httppoollooper_softstop(env->looper.get()) : -1;
}

GLINTO_API int32_t glintoEnv_step(glintoEnv *env, int32_t maxIterations) noexcept {
  if (!env) return 0;
  int32_t running = 0;
  for (httppool *pool : {env->apiPool.get(), env->photoPool.get(), env->uploadPool.get()}) {
    int32_t n = httppool_step(pool, maxIterations);
    if (n > 0) running += n;
  }
  return running;
}

// The application's lock, released by glintoEnv_unlock: a pairing across the C API.
// The mutex is not recursive: a second lock on the same thread would wait for ever,
// and an unlock by a thread that does not hold it is undefined. Both are refused.
GLINTO_API int32_t glintoEnv_lock(glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!env) return -1;
  if (env->lockHolder.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    glinto::log_error(kEnvTag, "glintoEnv_lock: this thread holds the lock already");
    return -1;
  }
  try {
    env->mutex.lock();
  } catch (...) {
    return -1;
  }
  env->lockHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
  return 0;
}

GLINTO_API int32_t glintoEnv_unlock(glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!env) return -1;
  if (env->lockHolder.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
    glinto::log_error(kEnvTag, "glintoEnv_unlock: this thread does not hold the lock");
    return -1;
  }
  env->lockHolder.store(std::thread::id(), std::memory_order_relaxed);
  env->mutex.unlock();
  return 0;
}

GLINTO_API httppool *glintoEnv_getApiPool(const glintoEnv *env) noexcept { return env ? env->apiPool.get() : nullptr; }

GLINTO_API httppool *glintoEnv_getPhotoPool(const glintoEnv *env) noexcept {
  return env ? env->photoPool.get() : nullptr;
}

GLINTO_API httppool *glintoEnv_getUploadPool(const glintoEnv *env) noexcept {
  return env ? env->uploadPool.get() : nullptr;
}

GLINTO_API int32_t glintoEnv_getSSLverify(const glintoEnv *env) noexcept { return env ? env->sslVerify : 1; }

GLINTO_API int32_t glintoEnv_setSSLverify(glintoEnv *env, int32_t) noexcept { return env ? 0 : -1; }

}  // extern "C"
