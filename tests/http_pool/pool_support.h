// Helpers for the pool and looper tests: owning handles, completion tracking, a cacher
// that records what the pool tells it and answers from a table.
#pragma once

#include <glinto/http/looper.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>
#include <glinto/http/settings.h>
#include <jansson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/servers.h"
#include "common/threads.h"
#include "common/wait.h"
#include "support/owned.h"

namespace glinto::test::pool {

using Pool = glinto::Owned<&httppool_release>;
using Looper = glinto::Owned<&httppoollooper_release>;

inline Pool make_pool() { return Pool(httppool_create()); }

// Trust the fixtures' CA for every request of the process.
inline void trust(const std::string &caFile) {
  httpsettings_init();
  httpsettings_set_cabundle(caFile.c_str());
}

// What a completion callback saw.
struct Completion {
  int id = -1;
  int32_t status = -1;
  int32_t code = -1;
  int32_t length = 0;
  bool fromCache = false;
  int calls = 0;
};

// Counts completion callbacks per request. Each request carries a Tag (its private data)
// that points back here; completions are kept in the order they ran.
class Tracker {
 public:
  struct Tag {
    Tracker *tracker;
    int id;
  };

  // A GET (or another method) of url whose completion is tracked under a new id.
  httprequest *request(const std::string &url, int32_t method = HTTPREQUEST_METHOD_GET) {
    httprequest *r = httprequest_create(url.c_str());
    if (!r) return nullptr;
    httprequest_setMethod(r, method);
    std::lock_guard lock(mutex_);
    tags_.push_back(Tag{this, static_cast<int>(tags_.size())});
    httprequest_setprivate(r, &tags_.back());
    httprequest_setcallback(r, &Tracker::callback);
    return r;
  }
  static int id_of(const httprequest *r) { return static_cast<Tag *>(httprequest_getprivate(r))->id; }

  int created() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(tags_.size());
  }
  int completed() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(order_.size());
  }
  // Waits until n requests have completed; false on timeout.
  bool wait_for(int n, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return static_cast<int>(order_.size()) >= n; });
  }
  std::vector<Completion> completions() const {
    std::lock_guard lock(mutex_);
    return order_;
  }
  Completion of(int id) const {
    std::lock_guard lock(mutex_);
    for (const Completion &c : order_)
      if (c.id == id) return c;
    return Completion{};
  }
  // Ids completed more than once, or never among the first n created.
  std::vector<int> not_exactly_once(int n) const {
    std::lock_guard lock(mutex_);
    std::vector<int> wrong;
    for (int id = 0; id < n; ++id)
      if (calls_.count(id) == 0 || calls_.at(id) != 1) wrong.push_back(id);
    return wrong;
  }
  // Runs inside the completion callback, on the driving thread.
  std::function<void(httprequest *)> onComplete;

 private:
  static int32_t callback(httprequest *r) {
    auto *tag = static_cast<Tag *>(httprequest_getprivate(r));
    Tracker *self = tag->tracker;
    Completion c;
    c.id = tag->id;
    c.status = httprequest_status(r);
    c.code = httprequest_getcode(r);
    httprequest_getcontent(r, &c.length);
    c.fromCache = httprequest_fromcache(r) != 0;
    if (self->onComplete) self->onComplete(r);
    std::lock_guard lock(self->mutex_);
    c.calls = ++self->calls_[c.id];
    self->order_.push_back(c);
    self->changed_.notify_all();
    return 0;
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<Tag> tags_;
  std::map<int, int> calls_;
  std::vector<Completion> order_;
};

// A cacher over a table of URL -> body. Records every lookup and event; answers on the
// driving thread inside lookup, or from a thread of its own when `async` is set.
class TableCacher {
 public:
  struct Event {
    int id;
    int32_t event;
  };

  TableCacher() {
    binding_.record.lookup = &TableCacher::lookup;
    binding_.record.notify = &TableCacher::notify;
    binding_.owner = this;
  }
  ~TableCacher() {
    for (auto &t : answering_) t.join();
  }
  cacher *record() { return &binding_.record; }

  void put(const std::string &url, std::string_view body) {
    std::lock_guard lock(mutex_);
    table_[url] = std::string(body);
  }
  // A lookup of url is handed back with retry 1 this many times before it is answered.
  void retry(const std::string &url, int times) {
    std::lock_guard lock(mutex_);
    retries_[url] = times;
  }
  bool async = false;

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<int32_t> events_of(int id) const {
    std::vector<int32_t> out;
    for (const Event &e : events())
      if (e.id == id) out.push_back(e.event);
    return out;
  }
  int lookups() const {
    std::lock_guard lock(mutex_);
    return lookups_;
  }
  int64_t bytes_seen() const {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  // Lookups and notifications must arrive on the driving thread only.
  std::set<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  // The cacher record comes first, as the pool expects; the owner follows it.
  struct Binding {
    cacher record;
    TableCacher *owner;
  };
  static TableCacher *self(cacher *c) { return reinterpret_cast<Binding *>(c)->owner; }

  static void lookup(cacher *c, httprequest *r, cacher_done_fn done, void *context) {
    TableCacher *me = self(c);
    std::string url = httprequest_geturl(r);
    int32_t retry = 0;
    {
      std::lock_guard lock(me->mutex_);
      me->lookups_++;
      me->threads_.insert(std::this_thread::get_id());
      auto it = me->retries_.find(url);
      if (it != me->retries_.end() && it->second > 0) {
        it->second--;
        retry = 1;
      }
      auto hit = me->table_.find(url);
      if (!retry && hit != me->table_.end()) {
        cachedata *data = cachedata_create();
        nobject_retain(data);
        data->length = static_cast<int32_t>(hit->second.size());
        data->data = static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(data->length)));
        std::memcpy(data->data, hit->second.data(), hit->second.size());
        httprequest_setcacheresponsedata(r, data);
        nobject_release(data);
      }
    }
    if (!me->async) {
      done(r, retry, context);
      return;
    }
    std::lock_guard lock(me->mutex_);
    me->answering_.emplace_back([=] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      done(r, retry, context);
    });
  }

  static void notify(cacher *c, httprequest *r, int32_t event, const char *, int32_t length) {
    TableCacher *me = self(c);
    std::lock_guard lock(me->mutex_);
    me->threads_.insert(std::this_thread::get_id());
    if (event == CACHER_EVENT_BYTES) {
      me->bytes_ += length;
      return;
    }
    me->events_.push_back(Event{Tracker::id_of(r), event});
  }

  Binding binding_{};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> table_;
  std::map<std::string, int> retries_;
  std::vector<Event> events_;
  std::vector<std::thread> answering_;
  std::set<std::thread::id> threads_;
  int lookups_ = 0;
  int64_t bytes_ = 0;
};

// How many requests the server has logged.
inline size_t logged_count(const TestHttpServer &server) {
  JsonPtr log = server.log();
  return log ? json_array_size(log.get()) : 0;
}

// Whether the server has written its whole answer to the request it logged at index.
inline bool answered(const TestHttpServer &server, size_t index) {
  JsonPtr log = server.log();
  return log && json_is_true(json_object_get(json_array_get(log.get(), index), "response_sent"));
}

// The "query" field of each request the server logged, in arrival order.
inline std::vector<std::string> logged_queries(const TestHttpServer &server) {
  std::vector<std::string> out;
  JsonPtr log = server.log();
  for (size_t i = 0; log && i < json_array_size(log.get()); ++i) {
    const char *q = json_string_value(json_object_get(json_array_get(log.get(), i), "query"));
    out.emplace_back(q ? q : "");
  }
  return out;
}

// Steps a pool until it is empty (or the time runs out); false on timeout.
inline bool drain(httppool *pool, std::chrono::seconds timeout = std::chrono::seconds(30)) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (httppool_empty(pool) != 1) {
    if (std::chrono::steady_clock::now() > end) return false;
    httppool_step(pool, -1);
  }
  httppool_step(pool, 0);  // completes what was dropped on the last pass
  return true;
}

using glinto::test::LogCapture;

}  // namespace glinto::test::pool
