/*
 * Answers progress queries for a request handle from the live request or, once that is gone, from
 * a table of final counts. The table is shared by all threads under one mutex. The final counts
 * must be recorded before the handle ends, or a poll in between would find neither.
 */
#include "jni/progress.h"

#include <array>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include "jni/handles.h"

namespace glinto::jni {

namespace {

Progress read(const httprequest *request) noexcept {
  return {httprequest_getpostlength(request), httprequest_getpostprogress(request),
          httprequest_getresponselength(request), httprequest_getresponseprogress(request)};
}

class Finished {
 public:
  void remember(jlong handle, const Progress &progress) noexcept {
    try {
      std::lock_guard lock(mutex_);
      ring_[next_] = {handle, progress};
      next_ = (next_ + 1) % ring_.size();
    } catch (const std::system_error &) {
      // Unrecorded: the handle then reads 0, as any other gone request.
    }
  }
  bool find(jlong handle, Progress *progress) const noexcept {
    try {
      std::lock_guard lock(mutex_);
      // Unused slots hold handle 0, which cannot match because progress_of turns away handles of 0
      // or less first.
      for (const auto &[h, p] : ring_) {
        if (h == handle) {
          *progress = p;
          return true;
        }
      }
    } catch (const std::system_error &) {
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  // A ring: after slot 1023, next_ goes back to 0 and the oldest entry is overwritten.
  std::array<std::pair<jlong, Progress>, 1024> ring_{};
  size_t next_ = 0;
};

Finished &finished() noexcept {
  // Never destroyed: looper threads may finish requests while the process exits.
  alignas(Finished) static unsigned char storage[sizeof(Finished)];
  static Finished *table = new (storage) Finished;
  return *table;
}

}  // namespace

void remember_final_progress(jlong handle, const httprequest *request) noexcept {
  if (handle && request) finished().remember(handle, read(request));
}

Progress progress_of(jlong handle) noexcept {
  if (handle <= 0) return {};
  // The live request is asked first. If it ends just after a failed pin, its counts are already in
  // the table.
  if (Lease lease = handles().pin(handle, HandleKind::request)) return read(lease.as<httprequest>());
  Progress progress;
  return finished().find(handle, &progress) ? progress : Progress{};
}

}  // namespace glinto::jni
