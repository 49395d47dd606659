// The photo cache: memory over disk in front of the photo pool, replaceable at any time.
#include <glinto/client/photos.h>

#include <mutex>
#include <new>

#include "client/env.h"
#include "client/photos.h"
#include "imagecache/disk_cache.h"
#include "imagecache/memory_cache.h"

namespace glinto::client {

namespace {

// Guards the environment's cache fields against concurrent enabling and getters.
std::mutex &front_mutex() {
  // One mutex serves all environments and is built on first use. lookup and notify do not take it:
  // they meet post through the atomics alone.
  static std::mutex mutex;
  return mutex;
}

PhotoCacheFront *front_of(const glintoEnv *env) noexcept { return env->photoCacheFront; }

// The pool holds a pointer into the front, so it must make no more calls by the time this runs.
// The field is cleared first; the front is destroyed on return.
void release_front(glintoEnv *env) noexcept {
  std::unique_ptr<PhotoCacheFront> front(front_of(env));
  env->photoCacheFront = nullptr;
}

// Both levels: a request that skips the memory lookup can still be downloading into the disk cache.
bool idle(const PhotoCacheSet *set) noexcept {
  return imagecache::memory_cache_idle(set->memory) && imagecache::disk_cache_idle(set->disk);
}

cacher *memory_cacher(const PhotoCacheSet *set) noexcept {
  return set ? staticimagecache_cacher(set->memory) : nullptr;
}

}  // namespace

PhotoCacheSet::~PhotoCacheSet() {
  // The memory cache first: it is the one that calls into the disk cache.
  staticimagecache_release(memory);
  staticimagediskcache_release(disk);
}

// The pool sees only the record. of() casts that pointer back to Binding to find the front, which
// works only while record is Binding's first member.
PhotoCacheFront::PhotoCacheFront() noexcept : binding_{{&PhotoCacheFront::lookup, &PhotoCacheFront::notify}, this} {}

// Frees the set not yet taken up and the retired ones, idle or not. The current set follows when
// the member current_ is destroyed.
PhotoCacheFront::~PhotoCacheFront() {
  delete pending_.exchange(nullptr);
  while (PhotoCacheSet *set = retiring_) {
    retiring_ = set->nextRetiring;
    delete set;
  }
}

void PhotoCacheFront::post(std::unique_ptr<PhotoCacheSet> set) noexcept {
  // Both pointers are read before the exchange below: after it, the driving thread may own the
  // set. The getters can therefore report caches that no lookup has used yet.
  latestMemory_.store(set ? set->memory : nullptr, std::memory_order_release);
  latestDisk_.store(set ? set->disk : nullptr, std::memory_order_release);
  // A set posted earlier that the driving thread has not taken up was never used.
  delete pending_.exchange(set.release(), std::memory_order_acq_rel);
}

void PhotoCacheFront::settle() noexcept {
  if (!pending_.load(std::memory_order_acquire)) return;
  // Another post may have come since the load, so this takes the newest set. Acquire pairs with
  // the release in post, making the set's fields visible here.
  std::unique_ptr<PhotoCacheSet> next(pending_.exchange(nullptr, std::memory_order_acq_rel));
  if (!next) return;
  if (current_) {
    PhotoCacheSet *old = current_.release();
    // The old set is not deleted here, since downloads it started may still report to it.
    // release_idle below frees it at once if it is already idle.
    old->nextRetiring = retiring_;
    retiring_ = old;
  }
  current_ = std::move(next);
  release_idle();
}

// link points at the pointer that leads to the current set, so the head needs no special case.
// With A, B, C and only B idle, A's nextRetiring becomes C, and link stays put so that C is
// examined next.
void PhotoCacheFront::release_idle() noexcept {
  for (PhotoCacheSet **link = &retiring_; *link;) {
    PhotoCacheSet *set = *link;
    if (idle(set)) {
      *link = set->nextRetiring;
      delete set;
    } else {
      link = &set->nextRetiring;
    }
  }
}

// Without a usable memory cache, done is still called, at once and with 0, so the request is not
// left waiting for an answer.
void PhotoCacheFront::lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) noexcept {
  PhotoCacheFront *front = of(self);
  front->settle();
  cacher *memory = memory_cacher(front->current_.get());
  if (memory && memory->lookup)
    memory->lookup(memory, request, done, context);
  else if (done)
    done(request, 0, context);
}

// settle comes first, so a set posted before a CACHER_EVENT_NETWORK event receives that event in
// place of the set it replaces.
void PhotoCacheFront::notify(cacher *self, httprequest *request, int32_t event, const char *bytes,
                             int32_t length) noexcept {
  PhotoCacheFront *front = of(self);
  front->settle();
  // A retired set still follows the downloads it started, but starts no new one.
  if (event != CACHER_EVENT_NETWORK) {
    for (PhotoCacheSet *set = front->retiring_; set; set = set->nextRetiring)
      if (cacher *memory = memory_cacher(set); memory && memory->notify)
        memory->notify(memory, request, event, bytes, length);
  }
  if (cacher *memory = memory_cacher(front->current_.get()); memory && memory->notify)
    memory->notify(memory, request, event, bytes, length);
  // The event just delivered may have ended the last download a retired set was following, so
  // idleness is tested after delivery.
  if (front->retiring_) front->release_idle();
}

}  // namespace glinto::client

using glinto::client::PhotoCacheFront;
using glinto::client::PhotoCacheSet;

extern "C" {

// Returns 0 on success or for a null env, else -1. A -1 does not mean that nothing changed: if
// only the disk cache fails, the new memory cache is still put in place.
GLINTO_API int32_t glintoEnv_enablePhotoCache(glintoEnv *env, int32_t memoryBytes, int32_t diskBytes, int32_t diskFlag,
                                              const char *diskPath) noexcept {
  if (!env) return 0;
  httppool *pool = env->photoPool.get();
  if (!pool) return -1;
  try {
    std::lock_guard lock(glinto::client::front_mutex());
    PhotoCacheFront *front = glinto::client::front_of(env);
    // The front is made once and reused by later calls, which only post a new set to it. It is
    // stored in env together with its release function, so it has an owner even if a later step
    // fails.
    if (!front) {
      auto made = std::make_unique<PhotoCacheFront>();
      front = made.release();
      env->photoCacheFront = front;
      env->releasePhotoCaches = glinto::client::release_front;
    }
    int32_t result = 0;
    auto set = std::make_unique<PhotoCacheSet>();
    if (diskPath) {
      // Only a negative size selects the default; 0 is passed on as 0. The memory limit below
      // follows the same rule.
      uint32_t limit = diskBytes < 0 ? GLINTO_PHOTO_DISK_CACHE_DEFAULT : static_cast<uint32_t>(diskBytes);
      set->disk = staticimagediskcache_create(diskPath, limit, diskFlag, 0, 1, nullptr);
      if (!set->disk) result = -1;
    }
    uint32_t limit = memoryBytes < 0 ? GLINTO_PHOTO_MEMORY_CACHE_DEFAULT : static_cast<uint32_t>(memoryBytes);
    set->memory = staticimagecache_create(limit, 1, staticimagediskcache_cacher(set->disk));
    if (!set->memory) {
      // Nothing consults a disk cache without the memory cache in front of it.
      staticimagediskcache_release(set->disk);
      // Cleared so that the set's destructor does not release the disk cache a second time, and so
      // that the getter reports none.
      set->disk = nullptr;
      result = -1;
    }
    // Posted before the pool learns of the front, so the first lookup already finds a set. A set
    // with neither cache is posted too, and replaces the earlier caches.
    front->post(std::move(set));
    if (httppool_setcacher(pool, front->record()) != 0) result = -1;
    return result;
  } catch (...) {
    return -1;
  }
}

// Gives the cache posted last, or null before the first enabling or when its creation failed. The
// cache set keeps ownership, so the pointer must not be used once a later enabling has replaced
// and released that set.
GLINTO_API staticimagecache *glintoEnv_getPhotoMemCache(const glintoEnv *env) noexcept {
  if (!env) return nullptr;
  try {
    std::lock_guard lock(glinto::client::front_mutex());
    const PhotoCacheFront *front = glinto::client::front_of(env);
    return front ? front->latest_memory() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// Also null when the last enabling gave no disk path. The ownership rule of
// glintoEnv_getPhotoMemCache applies here as well.
GLINTO_API staticimagediskcache *glintoEnv_getPhotoDiskCache(const glintoEnv *env) noexcept {
  if (!env) return nullptr;
  try {
    std::lock_guard lock(glinto::client::front_mutex());
    const PhotoCacheFront *front = glinto::client::front_of(env);
    return front ? front->latest_disk() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
