// The resumable-upload driver: the start, then the file in ranges over the range builder,
// a few in flight, failed ones sent again after a pause, one completion at the end.
//
// Requests complete on the thread that drives the upload pool. Pauses are kept by a small
// thread of the upload's own, which only queues the range again when its pause is over:
// the pool has no timers, and a completion callback must not sleep on the looper.
#include <glinto/client/json.h>
#include <glinto/model/reply.h>
#include <glinto/upload.h>

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "support/log.h"
#include "support/owned.h"
#include "support/thread_annotations.h"
#include "upload/resumable_range.h"
#include "upload/upload_common.h"

namespace glinto::upload {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kStartIndex = -1;  // the start request's place among the ranges

struct Range {
  int64_t offset = 0;
  int32_t length = 0;
  int attempts = 0;  // sent so far
  enum class State { pending, sending, waiting, done } state = State::pending;
  Clock::time_point due;
};

// What a completed request said, read in its callback.
struct Outcome {
  int32_t status = -1, code = -1;
  int32_t failure = HTTPREQUEST_FAILURE_NONE;
  std::string failure_text;
  OwnedJson json;
  int64_t held = -1;  // the service's "Range: bytes=0-N" header, as N + 1
};

enum class Verdict { ok, retry, refused, cancelled, file_error };

Verdict judge(const Outcome &o) {
  if (o.status == HTTPREQUEST_STATUS_CANCELLED) return Verdict::cancelled;
  if (o.status == HTTPREQUEST_STATUS_FAILEDFILEREAD) return Verdict::file_error;
  if (o.status != HTTPREQUEST_STATUS_SUCCEEDED) return Verdict::retry;
  const char *stat = glintoGetResultStat(o.json.get());
  if (o.code == 200 && stat && std::strcmp(stat, "ok") == 0) return Verdict::ok;
  // A server error or a request to slow down may mend; the service's refusal will not.
  if (o.code >= 500 || o.code == 429 || (o.code == 200 && !o.json)) return Verdict::retry;
  return Verdict::refused;
}

int64_t held_bytes(const httprequest *request) {
  static const char kName[] = "range:";
  for (int32_t i = 0;; ++i) {
    const char *line = httprequest_getresponseheaderline(request, i);
    if (!line) return -1;
    if (strncasecmp(line, kName, sizeof kName - 1) != 0) continue;
    const char *dash = std::strchr(line, '-');
    if (!dash) return -1;
    char *end = nullptr;
    long long last = std::strtoll(dash + 1, &end, 10);
    return end != dash + 1 && last >= 0 ? last + 1 : -1;
  }
}

}  // namespace
}  // namespace glinto::upload

using glinto::upload::Clock;
using glinto::upload::Outcome;
using glinto::upload::Range;
using glinto::upload::Verdict;

struct glintoResumableUpload : std::enable_shared_from_this<glintoResumableUpload> {
  glintoEnv *env = nullptr;
  std::string path;
  int64_t total = 0;

  mutable glinto::Mutex mutex;
  std::condition_variable_any wake;  // the pause thread's

  // Settings, fixed by the start.
  std::string user_id GUARDED_BY(mutex), name GUARDED_BY(mutex), title GUARDED_BY(mutex), tags GUARDED_BY(mutex);
  int32_t safety_level GUARDED_BY(mutex) = 0, content_type GUARDED_BY(mutex) = 0, hidden GUARDED_BY(mutex) = 0,
                                              privacy GUARDED_BY(mutex) = 0;
  int32_t range_size GUARDED_BY(mutex) = 1 << 20, in_flight GUARDED_BY(mutex) = 2;
  int32_t max_attempts GUARDED_BY(mutex) = 4, backoff_ms GUARDED_BY(mutex) = 250, max_backoff_ms GUARDED_BY(mutex) = 8000;
  int32_t stall_seconds GUARDED_BY(mutex) = 60;
  int32_t range_timeout_ms GUARDED_BY(mutex) = 0;
  int64_t resume_from GUARDED_BY(mutex) = -1;
  glintoResumableProgressCallback progress GUARDED_BY(mutex) = nullptr;
  void *progress_data GUARDED_BY(mutex) = nullptr;
  glintoResumableCompletion completion GUARDED_BY(mutex) = nullptr;
  void *completion_data GUARDED_BY(mutex) = nullptr;

  // The run.
  bool started GUARDED_BY(mutex) = false;
  bool released GUARDED_BY(mutex) = false;
  bool ended GUARDED_BY(mutex) = false;      // the result is known
  bool completed GUARDED_BY(mutex) = false;  // and was handed to the completion
  int32_t result GUARDED_BY(mutex) = GLINTO_RESUMABLE_DONE;
  std::string id GUARDED_BY(mutex), url GUARDED_BY(mutex), photo_id GUARDED_BY(mutex);
  std::string error_message GUARDED_BY(mutex);
  bool has_error_message GUARDED_BY(mutex) = false;
  int32_t request_status GUARDED_BY(mutex) = -1, http_code GUARDED_BY(mutex) = -1,
                                                 error_code GUARDED_BY(mutex) = -1;
  int32_t failure GUARDED_BY(mutex) = HTTPREQUEST_FAILURE_NONE;
  std::string failure_text GUARDED_BY(mutex);
  Range start_request GUARDED_BY(mutex);
  std::vector<Range> ranges GUARDED_BY(mutex);
  // Requests queued and not yet completed, by token; the request is null while being queued.
  struct Active {
    httprequest *request = nullptr;
    Clock::time_point queued;
    bool timed_out = false;  // cancelled by the range time-out
  };
  std::map<uint64_t, Active> active GUARDED_BY(mutex);
  uint64_t next_token GUARDED_BY(mutex) = 0;
  int64_t sent GUARDED_BY(mutex) = 0;
  std::atomic<int64_t> confirmed{0};
  std::atomic<int32_t> retries{0};

  bool timer_started GUARDED_BY(mutex) = false;
  bool stopping GUARDED_BY(mutex) = false;
  std::thread timer;

  // The caller's reference, given up by release.
  std::shared_ptr<glintoResumableUpload> self;

  ~glintoResumableUpload() {
    // The last reference may go on the pause thread itself, as it leaves.
    if (timer.joinable()) {
      if (timer.get_id() == std::this_thread::get_id())
        timer.detach();
      else
        timer.join();
    }
  }

  // One queued request's place, the user data of its callback.
  struct Slot {
    std::shared_ptr<glintoResumableUpload> upload;
    int32_t index;
    uint64_t token;
  };
  // What to queue once the lock is given back.
  struct Send {
    int32_t index;
    uint64_t token;
  };

  Range &range_at(int32_t index) REQUIRES(mutex) {
    return index == glinto::upload::kStartIndex ? start_request : ranges[static_cast<size_t>(index)];
  }

  void take(int32_t index, Clock::time_point now, std::vector<Send> *out) REQUIRES(mutex) {
    Range &r = range_at(index);
    r.state = Range::State::sending;
    ++r.attempts;
    uint64_t token = ++next_token;
    active[token] = Active{nullptr, now, false};
    out->push_back({index, token});
  }

  static bool ready(const Range &r, Clock::time_point now) {
    return r.state == Range::State::pending || (r.state == Range::State::waiting && r.due <= now);
  }

  // Marks the ranges that may go now as being sent.
  std::vector<Send> pick(Clock::time_point now) REQUIRES(mutex) {
    std::vector<Send> out;
    if (ended) return out;
    if (id.empty()) {
      if (ready(start_request, now)) take(glinto::upload::kStartIndex, now, &out);
      return out;
    }
    for (size_t i = 0; i < ranges.size() && active.size() < static_cast<size_t>(in_flight); ++i)
      if (ready(ranges[i], now)) take(static_cast<int32_t>(i), now, &out);
    return out;
  }

  void end(int32_t why) REQUIRES(mutex) {
    if (ended) return;
    ended = true;
    result = why;
    // The others' answers no longer matter.
    for (auto &[token, a] : active)
      if (a.request) httprequest_cancel(a.request);
    wake.notify_all();
  }

  void record(const Outcome &o, const char *fallback) REQUIRES(mutex) {
    request_status = o.status;
    http_code = o.code;
    failure = o.failure;
    failure_text = o.failure_text;
    error_code = o.json ? glintoGetResultCode(o.json.get()) : -1;
    const char *message = o.json ? glintoGetResultMessage(o.json.get()) : nullptr;
    has_error_message = (message && *message) || fallback;
    error_message = message && *message ? message : fallback ? fallback : "";
  }

  // A failed attempt: a pause and another attempt, or the end.
  void retry_later(Range &r) REQUIRES(mutex) {
    if (r.attempts >= max_attempts) {
      end(GLINTO_RESUMABLE_FAILED);
      return;
    }
    int64_t pause = backoff_ms;
    for (int i = 1; i < r.attempts && pause < max_backoff_ms; ++i) pause *= 2;
    pause = std::min<int64_t>(pause, max_backoff_ms);
    r.state = Range::State::waiting;
    r.due = Clock::now() + std::chrono::milliseconds(pause);
    retries.fetch_add(1, std::memory_order_relaxed);
    if (!start_timer()) {
      end(GLINTO_RESUMABLE_FAILED);  // no thread to wait out the pause with
      return;
    }
    wake.notify_all();
  }

  bool start_timer() REQUIRES(mutex) {
    if (timer_started) return true;
    try {
      timer = std::thread([keep = shared_from_this()] { keep->run_timer(); });
    } catch (...) {
      return false;
    }
    timer_started = true;
    return true;
  }

  // The contiguous run of acknowledged ranges from the first one.
  int64_t own_run() REQUIRES(mutex) {
    int64_t run = ranges.empty() ? total : ranges.front().offset;
    for (const Range &r : ranges) {
      if (r.state != Range::State::done) break;
      run = r.offset + r.length;
    }
    return run;
  }

  void settle(int32_t index, const Outcome &o, bool timed_out, bool *progressed) REQUIRES(mutex) {
    Range &r = range_at(index);
    Verdict verdict = glinto::upload::judge(o);
    // Cancelled by our own deadline: a stall, sent again.
    if (verdict == Verdict::cancelled && timed_out) verdict = Verdict::retry;
    if (ended) {
      r.state = Range::State::pending;
      return;
    }
    switch (verdict) {
      case Verdict::retry:
        record(o, nullptr);
        retry_later(r);
        return;
      case Verdict::cancelled:
        record(o, nullptr);
        end(GLINTO_RESUMABLE_CANCELLED);
        return;
      case Verdict::file_error:
        record(o, "the file ended before its range");
        end(GLINTO_RESUMABLE_FILE_ERROR);
        return;
      case Verdict::refused:
        record(o, nullptr);
        end(GLINTO_RESUMABLE_REFUSED);
        return;
      case Verdict::ok:
        break;
    }
    const json_t *upload = json_object_get(o.json.get(), "upload");
    if (index == glinto::upload::kStartIndex) {
      const char *new_id = JSON_getString(upload, "id");
      const char *new_url = JSON_getString(upload, "url");
      if (!new_id || !new_url || !*new_id || !*new_url) {
        record(o, "the start reply names no upload id and transfer URL");
        end(GLINTO_RESUMABLE_REFUSED);
        return;
      }
      id = new_id;
      url = new_url;
      r.state = Range::State::done;
      return;
    }
    r.state = Range::State::done;
    sent += r.length;
    int64_t run = std::max(o.held, own_run());
    confirmed.store(std::min(run, total), std::memory_order_relaxed);
    *progressed = true;
    if (JSON_getGenericInteger(upload, "complete", 0) == 1) {
      const char *photo = JSON_getString(upload, "photoid");
      if (!photo) photo = JSON_getContent(upload, "photoid");
      photo_id = photo ? photo : "";
      confirmed.store(total, std::memory_order_relaxed);
      end(GLINTO_RESUMABLE_DONE);
      return;
    }
    bool all_done = std::all_of(ranges.begin(), ranges.end(),
                                [](const Range &x) { return x.state == Range::State::done; });
    if (all_done) {
      record(o, "the service took every range but did not report the upload complete");
      end(GLINTO_RESUMABLE_REFUSED);
    }
  }

  // Queues what was picked, with the lock given back: the pool takes its own locks, and a
  // request may complete on the looper before its builder returns.
  //
  // This and maybe_finish give the lock back and take it again through the caller's
  // MutexLock (which keeps its ownership right when the lock is refused); the analysis
  // cannot follow a scoped lock into a callee, so it skips these two. Every member is
  // touched with the lock held, as the callers' REQUIRES-checked code shows.
  void send(glinto::MutexLock &lock, std::vector<Send> picked) NO_THREAD_SAFETY_ANALYSIS {
    while (!picked.empty()) {
      std::vector<Send> batch = std::move(picked);
      picked.clear();
      std::string upload_id = id, upload_url = url;
      struct Request {
        glintoResumableUpload::Send send;
        Range range;
        httprequest *request;
      };
      std::vector<Request> queued;
      for (const Send &s : batch) queued.push_back({s, range_at(s.index), nullptr});
      std::string uid = user_id, nm = name, ti = title, tg = tags;
      int32_t sl = safety_level, ct = content_type, hd = hidden, pv = privacy, stall = stall_seconds;
      lock.unlock();
      for (Request &q : queued) {
        auto *slot = new (std::nothrow) Slot{shared_from_this(), q.send.index, q.send.token};
        if (!slot) continue;
        auto opt = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
        if (q.send.index == glinto::upload::kStartIndex)
          q.request = glintoResumableUploadStart(env, opt(uid), opt(nm), opt(ti), opt(tg), sl, ct, hd, pv, -1,
                                                 &glintoResumableUpload::on_complete, slot);
        else
          q.request = glinto::upload::queue_file_range(
              env, path.c_str(), upload_url.c_str(), upload_id.c_str(), static_cast<int32_t>(q.range.offset),
              q.range.length, -1, stall, &glintoResumableUpload::on_complete, slot);
        if (!q.request) delete slot;  // never queued: no callback will come
      }
      lock.lock();
      for (Request &q : queued) {
        auto it = active.find(q.send.token);
        if (q.request) {
          // Completed already when its token is gone.
          if (it != active.end()) {
            it->second.request = q.request;
            if (ended) httprequest_cancel(q.request);
            wake.notify_all();  // a new deadline for the pause thread
          }
          continue;
        }
        if (it != active.end()) active.erase(it);
        Range &r = range_at(q.send.index);
        if (ended) {
          r.state = Range::State::pending;
          continue;
        }
        glinto::log_error(glinto::upload::kLogTag, "unable to queue a range of a resumable upload");
        request_status = -1;
        retry_later(r);
      }
      picked = pick(Clock::now());
    }
  }

  // Hands the result to the completion once nothing is in flight; the lock is given back
  // around the call.
  void maybe_finish(glinto::MutexLock &lock) NO_THREAD_SAFETY_ANALYSIS {
    if (!ended || !active.empty() || completed) return;
    completed = true;
    stopping = true;
    wake.notify_all();
    glintoResumableCompletion callback = released ? nullptr : completion;
    void *data = completion_data;
    int32_t why = result;
    if (!callback) return;
    lock.unlock();
    callback(this, why, data);
    lock.lock();
  }

  static int32_t on_complete(glintoEnv *, httprequest *request, json_t *, void *userData) noexcept {
    std::unique_ptr<Slot> slot(static_cast<Slot *>(userData));
    glintoResumableUpload &u = *slot->upload;
    Outcome o;
    o.status = httprequest_status(request);
    o.code = httprequest_getcode(request);
    o.failure = httprequest_getfailure(request);
    try {
      o.failure_text = httprequest_getfailuretext(request);
    } catch (...) {
    }
    int32_t length = 0;
    const char *body = httprequest_getcontent(request, &length);
    if (body && length > 0) {
      json_error_t error;
      o.json.reset(json_loadb(body, static_cast<size_t>(length), 0, &error));
    }
    o.held = glinto::upload::held_bytes(request);
    glinto::MutexLock lock(u.mutex, glinto::defer_lock);
    // A refused lock leaves the upload waiting for this range for ever; nothing better is
    // possible from a callback without a result.
    if (!lock.acquire()) return 0;
    try {
      auto it = u.active.find(slot->token);
      bool timed_out = it != u.active.end() && it->second.timed_out;
      if (it != u.active.end()) u.active.erase(it);
      bool progressed = false;
      u.settle(slot->index, o, timed_out, &progressed);
      if (progressed && u.progress && !u.released) {
        glintoResumableProgressCallback callback = u.progress;
        void *data = u.progress_data;
        int64_t sent = u.sent, held = u.confirmed.load(std::memory_order_relaxed), total = u.total;
        lock.unlock();
        callback(&u, sent, held, total, data);
        lock.lock();
      }
      u.send(lock, u.pick(Clock::now()));
      u.maybe_finish(lock);
    } catch (...) {
      glinto::log_error(glinto::upload::kLogTag, "resumable upload: out of memory");
    }
    return 0;
  }

  void run_timer() noexcept {
    glinto::MutexLock lock(mutex, glinto::defer_lock);
    if (!lock.acquire()) return;
    try {
      while (!stopping) {
        Clock::time_point now = Clock::now();
        std::vector<Send> due = pick(now);
        if (!due.empty()) {
          send(lock, std::move(due));
          maybe_finish(lock);
          continue;
        }
        // Waiting ranges may still wait for a free place in flight: then a completion
        // picks them, not this thread.
        Clock::time_point next = now + std::chrono::hours(1);
        auto consider = [&](const Range &r) {
          if (r.state == Range::State::waiting && r.due > now) next = std::min(next, r.due);
        };
        consider(start_request);
        for (const Range &r : ranges) consider(r);
        if (range_timeout_ms > 0) {
          auto limit = std::chrono::milliseconds(range_timeout_ms);
          for (auto &[token, a] : active) {
            if (!a.request || a.timed_out) continue;
            if (now - a.queued >= limit) {
              a.timed_out = true;
              httprequest_cancel(a.request);
            } else {
              next = std::min(next, a.queued + limit);
            }
          }
        }
        wake.wait_until(lock, next);
      }
    } catch (...) {
      glinto::log_error(glinto::upload::kLogTag, "resumable upload: the pause thread failed");
    }
  }
};

// Setters and getters take the upload's lock; a refused lock is their failure (-1, or
// nothing known).
#define GLINTO_LOCK_OR(u, fallback)                    \
  glinto::MutexLock lock((u)->mutex, glinto::defer_lock); \
  if (!lock.acquire()) return fallback

extern "C" {

GLINTO_API glintoResumableUpload *glintoResumableUpload_create(glintoEnv *env, const char *path) noexcept {
  if (!env || !path) return nullptr;
  struct stat status;
  if (::stat(path, &status) != 0 || !S_ISREG(status.st_mode)) {
    glinto::log_error(glinto::upload::kLogTag, "unable to stat file");
    return nullptr;
  }
  if (status.st_size < 1 || status.st_size > glinto::upload::kMaxLength) {
    glinto::log_error(glinto::upload::kLogTag, status.st_size < 1 ? "file is empty" : "file too large");
    return nullptr;
  }
  try {
    auto u = std::make_shared<glintoResumableUpload>();
    u->env = env;
    u->path = path;
    u->total = status.st_size;
    u->self = u;
    return u.get();
  } catch (...) {
    return nullptr;
  }
}

GLINTO_API void glintoResumableUpload_release(glintoResumableUpload *u) noexcept {
  if (!u) return;
  std::shared_ptr<glintoResumableUpload> keep = std::move(u->self);
  // Refused: the requests in flight run to their end and the pause thread keeps waiting;
  // the memory stays, since they still hold it.
  GLINTO_LOCK_OR(u, );
  u->released = true;
  u->stopping = true;
  if (!u->ended && u->started) u->end(GLINTO_RESUMABLE_CANCELLED);
  u->wake.notify_all();
}

GLINTO_API int32_t glintoResumableUpload_setMetadata(glintoResumableUpload *u, const char *userId, const char *name,
                                                     const char *title, const char *tags, int32_t safetyLevel,
                                                     int32_t contentType, int32_t hidden, int32_t privacy) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started) return -1;
  try {
    u->user_id = userId ? userId : "";
    u->name = name ? name : "";
    u->title = title ? title : "";
    u->tags = tags ? tags : "";
  } catch (...) {
    return -1;
  }
  u->safety_level = safetyLevel;
  u->content_type = contentType;
  u->hidden = hidden;
  u->privacy = privacy;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_setRanges(glintoResumableUpload *u, int32_t rangeSize,
                                                   int32_t inFlight) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started || rangeSize < 1 || inFlight < 1 || inFlight > 64) return -1;
  u->range_size = rangeSize;
  u->in_flight = inFlight;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_setRetry(glintoResumableUpload *u, int32_t maxAttempts, int32_t backoffMs,
                                                  int32_t maxBackoffMs) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started || maxAttempts < 1 || maxAttempts > 100 || backoffMs < 0 || backoffMs > 600000 ||
      maxBackoffMs < backoffMs || maxBackoffMs > 600000)
    return -1;
  u->max_attempts = maxAttempts;
  u->backoff_ms = backoffMs;
  u->max_backoff_ms = maxBackoffMs;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_setStallTimeout(glintoResumableUpload *u, int32_t seconds) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started || seconds < 1 || seconds > 3600) return -1;
  u->stall_seconds = seconds;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_setRangeTimeout(glintoResumableUpload *u, int32_t milliseconds) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started || milliseconds < 0) return -1;
  u->range_timeout_ms = milliseconds;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_resume(glintoResumableUpload *u, const char *id, const char *url,
                                                int64_t confirmed) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started || !id || !*id || !url || !*url || confirmed < 0 || confirmed > u->total) return -1;
  try {
    u->id = id;
    u->url = url;
  } catch (...) {
    u->id.clear();
    return -1;
  }
  u->resume_from = confirmed;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_setProgressCallback(glintoResumableUpload *u,
                                                             glintoResumableProgressCallback callback,
                                                             void *userData) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  if (u->started) return -1;
  u->progress = callback;
  u->progress_data = userData;
  return 0;
}

GLINTO_API int32_t glintoResumableUpload_start(glintoResumableUpload *u, glintoResumableCompletion completion,
                                               void *userData) noexcept {
  if (!u || !u->self) return -1;
  // The completion may release the upload while this call still holds its lock.
  std::shared_ptr<glintoResumableUpload> keep = u->self;
  GLINTO_LOCK_OR(u, -1);
  if (u->started || u->released) return -1;
  try {
    int64_t from = u->resume_from < 0 ? 0 : u->resume_from;
    u->ranges.clear();
    for (int64_t offset = from; offset < u->total; offset += u->range_size) {
      Range r;
      r.offset = offset;
      r.length = static_cast<int32_t>(std::min<int64_t>(u->range_size, u->total - offset));
      u->ranges.push_back(r);
    }
    if (u->ranges.empty()) {
      // Everything was confirmed before the restart, but not the photo's id: the last
      // range goes again, and the service answers it with the finished photo.
      Range r;
      r.length = static_cast<int32_t>(std::min<int64_t>(u->range_size, u->total));
      r.offset = u->total - r.length;
      u->ranges.push_back(r);
    }
    u->confirmed.store(from, std::memory_order_relaxed);
    u->sent = from;  // what a restart continues from was acknowledged before it
    u->started = true;
    u->completion = completion;
    u->completion_data = userData;
    if (u->range_timeout_ms > 0 && !u->start_timer()) return -1;
    u->send(lock, u->pick(Clock::now()));
    // Nothing could be queued at all: refused, without a completion.
    if (u->active.empty() && u->ended && !u->completed) {
      u->completed = true;
      u->stopping = true;
      u->wake.notify_all();
      return -1;
    }
    u->maybe_finish(lock);
    return 0;
  } catch (...) {
    u->started = true;
    u->completed = true;
    u->stopping = true;
    return -1;
  }
}

GLINTO_API int32_t glintoResumableUpload_cancel(glintoResumableUpload *u) noexcept {
  if (!u || !u->self) return -1;
  std::shared_ptr<glintoResumableUpload> keep = u->self;
  GLINTO_LOCK_OR(u, -1);
  if (!u->started || u->ended) return 0;
  try {
    u->end(GLINTO_RESUMABLE_CANCELLED);
    u->request_status = HTTPREQUEST_STATUS_CANCELLED;
    u->maybe_finish(lock);
  } catch (...) {
    return -1;
  }
  return 0;
}

GLINTO_API const char *glintoResumableUpload_getId(const glintoResumableUpload *u) noexcept {
  if (!u) return nullptr;
  GLINTO_LOCK_OR(u, nullptr);
  return u->id.empty() ? nullptr : u->id.c_str();
}

GLINTO_API const char *glintoResumableUpload_getUrl(const glintoResumableUpload *u) noexcept {
  if (!u) return nullptr;
  GLINTO_LOCK_OR(u, nullptr);
  return u->url.empty() ? nullptr : u->url.c_str();
}

GLINTO_API const char *glintoResumableUpload_getPhotoId(const glintoResumableUpload *u) noexcept {
  if (!u) return nullptr;
  GLINTO_LOCK_OR(u, nullptr);
  return u->ended && u->result == GLINTO_RESUMABLE_DONE ? u->photo_id.c_str() : nullptr;
}

GLINTO_API int64_t glintoResumableUpload_getConfirmed(const glintoResumableUpload *u) noexcept {
  return u ? u->confirmed.load(std::memory_order_relaxed) : 0;
}

GLINTO_API int64_t glintoResumableUpload_getTotal(const glintoResumableUpload *u) noexcept { return u ? u->total : 0; }

GLINTO_API int32_t glintoResumableUpload_getRetries(const glintoResumableUpload *u) noexcept {
  return u ? u->retries.load(std::memory_order_relaxed) : 0;
}

GLINTO_API int32_t glintoResumableUpload_getRequestStatus(const glintoResumableUpload *u) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  return u->request_status;
}

GLINTO_API int32_t glintoResumableUpload_getHttpCode(const glintoResumableUpload *u) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  return u->http_code;
}

GLINTO_API int32_t glintoResumableUpload_getErrorCode(const glintoResumableUpload *u) noexcept {
  if (!u) return -1;
  GLINTO_LOCK_OR(u, -1);
  return u->error_code;
}

GLINTO_API int32_t glintoResumableUpload_getFailure(const glintoResumableUpload *u) noexcept {
  if (!u) return HTTPREQUEST_FAILURE_NONE;
  GLINTO_LOCK_OR(u, HTTPREQUEST_FAILURE_NONE);
  return u->failure;
}

GLINTO_API const char *glintoResumableUpload_getFailureText(const glintoResumableUpload *u) noexcept {
  if (!u) return "";
  GLINTO_LOCK_OR(u, "");
  return u->failure_text.c_str();
}

GLINTO_API const char *glintoResumableUpload_getErrorMessage(const glintoResumableUpload *u) noexcept {
  if (!u) return nullptr;
  GLINTO_LOCK_OR(u, nullptr);
  return u->has_error_message ? u->error_message.c_str() : nullptr;
}

}  // extern "C"
