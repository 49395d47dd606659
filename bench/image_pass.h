// One pass of photo requests through an environment's photo pool, for the cache benchmarks.
#pragma once

#include <malloc.h>

#include <glinto/glinto.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "nginx_process.h"

namespace glinto::bench {

using Clock = std::chrono::steady_clock;

// Wall time runs from the first request queued to the wake-up after the last completion. A cached
// answer whose code is not 200 counts in both tallies.
struct Pass {
  double seconds = 0;
  int fromCache = 0;
  int failures = 0;
};

// Each image is a distinct URL of the one file nginx serves.
inline std::string image_url(const NginxProcess &server, int i) {
  // The same index gives the same URL in every pass, so a later pass can hit what an earlier one
  // stored.
  return server.http_url() + "?i=" + std::to_string(i);
}

// Counts completions of one pass; the user callback runs on the looper thread.
class Counter {
 public:
  static int32_t callback(glintoEnv *, httprequest *request, json_t *, void *userData) {
    auto *self = static_cast<Counter *>(userData);
    if (httprequest_getcode(request) != 200) self->failures_++;
    if (httprequest_fromcache(request)) self->fromCache_++;
    // Counted last, so the waiter sees complete tallies once done_ reaches the total.
    if (++self->done_ == self->total_) {
      // Without the lock, the notify could fall between the waiter's test and its sleep, and be
      // lost.
      std::lock_guard lock(self->mutex_);
      self->finished_.notify_all();
    }
    return 0;
  }
  Pass run(glintoEnv *env, const NginxProcess &server, int images, int32_t hints) {
    done_ = fromCache_ = failures_ = 0;
    total_ = images;
    std::vector<std::string> urls;
    // Built before the clock starts, to keep string work out of the timing.
    for (int i = 0; i < images; i++) urls.push_back(image_url(server, i));
    auto start = Clock::now();
    for (const std::string &url : urls)
      if (!glintoEnv_getPhotoByUrl(env, url.c_str(), hints, -1, &Counter::callback, this)) failures_++, total_--;
    std::unique_lock lock(mutex_);
    // Tested before sleeping, so a pass already finished, or one of 0 images, returns at once.
    finished_.wait(lock, [&] { return done_.load() >= total_; });
    Pass pass;
    pass.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    pass.fromCache = fromCache_;
    pass.failures = failures_;
    return pass;
  }

 private:
  // Atomic because failures_ is raised by both the looper and the thread in run().
  std::atomic<int> done_{0}, fromCache_{0}, failures_{0};
  int total_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
};

// glibc counts mmapped blocks apart from arena memory, so large buffers would be missed without
// hblkhd.
inline size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The rate includes failed requests: 5000 images in 0.5 s print as 10000 requests/s.
inline void report(const char *what, const Pass &pass, int images) {
  std::printf("%-44s %9.0f requests/s  (%d in %.3f s, %d from cache, %d failed)\n", what, images / pass.seconds, images,
              pass.seconds, pass.fromCache, pass.failures);
}

}  // namespace glinto::bench
