// The photo cache in front of an environment's photo pool.
#pragma once

#include <glinto/imagecache/diskcache.h>
#include <glinto/imagecache/memorycache.h>
#include <glinto/http/pool.h>

#include <atomic>
#include <memory>

namespace glinto::client {

// One memory cache with the disk cache behind it (either may be missing).
struct PhotoCacheSet {
  staticimagecache *memory = nullptr;
  staticimagediskcache *disk = nullptr;
  PhotoCacheSet *nextRetiring = nullptr;
  ~PhotoCacheSet();
};

// The photo pool's cacher for the whole life of the environment. It hands each lookup
// and event to the current cache set, so that replacing the caches never leaves the
// pool calling a released one: a new set is posted from any thread and taken up on the
// pool's driving thread at its next lookup or event; the set it replaces keeps getting
// the events of the downloads it started and is released, on that thread, once nothing
// refers to it any more.
class PhotoCacheFront {
 public:
  PhotoCacheFront() noexcept;
  ~PhotoCacheFront();
  PhotoCacheFront(const PhotoCacheFront &) = delete;
  PhotoCacheFront &operator=(const PhotoCacheFront &) = delete;

  cacher *record() noexcept { return &binding_.record; }
  // Any thread: set becomes current at the driving thread's next call.
  void post(std::unique_ptr<PhotoCacheSet> set) noexcept;
  staticimagecache *latest_memory() const noexcept { return latestMemory_.load(std::memory_order_acquire); }
  staticimagediskcache *latest_disk() const noexcept { return latestDisk_.load(std::memory_order_acquire); }

 private:
  struct Binding {
    cacher record;
    PhotoCacheFront *front;
  };
  static void lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) noexcept;
  static void notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) noexcept;
  static PhotoCacheFront *of(cacher *self) noexcept { return reinterpret_cast<Binding *>(self)->front; }
  // Driving thread: takes up a posted set, retiring the current one.
  void settle() noexcept;
  // Driving thread: releases retired sets that nothing refers to any more.
  void release_idle() noexcept;

  Binding binding_;
  std::atomic<PhotoCacheSet *> pending_{nullptr};
  std::unique_ptr<PhotoCacheSet> current_;  // driving thread only
  PhotoCacheSet *retiring_ = nullptr;       // driving thread only
  std::atomic<staticimagecache *> latestMemory_{nullptr};
  std::atomic<staticimagediskcache *> latestDisk_{nullptr};
};

}  // namespace glinto::client
