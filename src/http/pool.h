// The pool's record and the pieces its translation units and the looper share.
#pragma once

#include <curl/curl.h>
#include <poll.h>

#include <glinto/support/hashmap.h>
#include <glinto/http/looper.h>
#include <glinto/http/pool.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "http/network_settings.h"
#include "http/request.h"
#include "support/owned.h"
#include "support/thread_annotations.h"

namespace glinto::http {

constexpr char kPoolLogTag[] = "tidewire::httppool";
constexpr size_t kMaxSpareHandles = 64;

// Intrusive list through httprequest::next. A request with a non-zero priority goes to
// the head, others to the tail: normal requests run first-in first-out, and the latest
// priority request runs before everything waiting.
struct RequestQueue {
  httprequest *head = nullptr;
  httprequest *tail = nullptr;
  // Changed under the pool mutex; read without it by the driving thread to skip a pass
  // over an empty queue (a request added meanwhile comes with a nudge).
  std::atomic<int32_t> size{0};

  RequestQueue() = default;
  RequestQueue(const RequestQueue &) = delete;
  RequestQueue &operator=(const RequestQueue &) = delete;
  bool empty() const noexcept { return head == nullptr; }
  bool looks_empty() const noexcept { return size.load(std::memory_order_relaxed) == 0; }
  void put(httprequest *request) noexcept;
  void append(httprequest *request) noexcept;  // always at the tail
  httprequest *take() noexcept;
  // Moves every request of other to the tail of this list.
  void splice(RequestQueue &other) noexcept;
  template <typename F>
  void for_each(F &&f) const noexcept {
    for (httprequest *r = head; r; r = r->next) f(r);
  }
};

// A set of requests keyed by the whole pointer: on 64-bit platforms distinct requests
// can share any four of its bytes. Guarded by the map's own lock, always taken inside
// the pool mutex.
class RequestSet {
 public:
  explicit RequestSet(int32_t expected) noexcept : map_(Nhashmap_create(expected)) {}
  ~RequestSet() { Nhashmap_release(map_); }
  RequestSet(const RequestSet &) = delete;
  RequestSet &operator=(const RequestSet &) = delete;

  bool valid() const noexcept { return map_ != nullptr; }
  bool insert(httprequest *request) noexcept;
  bool erase(httprequest *request) noexcept;  // false when it was not there
  // False (insert, erase) or -1 (size) when the set's lock fails; the set is untouched.
  int32_t size() const noexcept;
  // Calls f(request) for each member; f must not change the set. False when the lock
  // fails, and then f is not called.
  template <typename F>
  bool for_each(F &&f) noexcept {
    if (!map_) return true;
    if (Nhashmap_lock(map_) != 0) return false;
    Nhashmap_iterator it;
    for (Nhashmap_entry *e = Nhashmap_first(map_, &it); e; e = Nhashmap_next(&it)) f(key_request(e));
    Nhashmap_unlock(map_);
    return true;
  }

 private:
  static httprequest *key_request(const Nhashmap_entry *entry) noexcept;
  Nhashmap *map_;
};

// The requests attached to the multi handle, each knowing its slot: no allocation and no
// lock of its own per request (the pool mutex guards it), and the storage stays at the
// largest count reached.
class ActiveSet {
 public:
  bool insert(httprequest *request) noexcept;  // false when memory runs out
  void erase(httprequest *request) noexcept;   // a request not in the set is ignored
  int32_t size() const noexcept { return static_cast<int32_t>(members_.size()); }
  template <typename F>
  void for_each(F &&f) const noexcept {
    for (httprequest *r : members_) f(r);
  }

 private:
  std::vector<httprequest *> members_;
};

using Clock = std::chrono::steady_clock;

}  // namespace glinto::http

struct httppool {
  httppool() noexcept;
  ~httppool();

  glinto::Mutex mutex;

  // Driving thread only.
  glinto::Owned<&curl_multi_cleanup> multi;
  // What libcurl wants watched, ready to hand to poll. Each socket's slot (index + 1) is
  // assigned to it in libcurl, which passes it back to the socket callback.
  std::vector<pollfd> watched;
  // Sockets that watched could not grow for (out of memory), moved into it by the next
  // pass. A socket callback that fails instead would end the whole multi handle.
  std::array<pollfd, 8> unwatched{};
  size_t unwatchedCount = 0;
  std::vector<std::pair<curl_socket_t, int>> ready;  // found by the last wait: CURL_CSELECT_*
  glinto::http::Clock::time_point timerDue = glinto::http::Clock::time_point::max();  // libcurl's timer
  int32_t running = 0;  // transfers libcurl reported running
  // Reset handles of finished transfers, for the next ones to start: a handle costs
  // memory only while its transfer runs, and building one is not paid per request.
  std::vector<glinto::http::SpareHandle> spareHandles;
  glinto::http::NetworkSettings settings;  // the proxy and CA that requests are finalised with

  // The share handle exists from creation on. The pool finalises its requests on the
  // driving thread, but a caller may finalise and perform a request set to the pool on its
  // own thread (httprequest_finalize): the lock callbacks guard what the handles share.
  CURLSH *share = nullptr;
  std::array<glinto::Mutex, CURL_LOCK_DATA_LAST> shareLocks;

  cacher *cacherRecord GUARDED_BY(mutex) = nullptr;
  glinto::http::RequestQueue cacheQueue GUARDED_BY(mutex);      // GETs waiting to be offered to the cacher
  glinto::http::RequestQueue missedQueue GUARDED_BY(mutex);     // misses waiting to be finalised and announced
  glinto::http::RequestQueue networkQueue GUARDED_BY(mutex);    // waiting for a transfer slot, finalised as it starts
  glinto::http::RequestQueue doneQueue GUARDED_BY(mutex);       // answered by the cacher, or failed before the network
  glinto::http::RequestQueue cancelledQueue GUARDED_BY(mutex);  // dropped before they started
  glinto::http::RequestSet lookupSet GUARDED_BY(mutex){50};
  glinto::http::ActiveSet activeSet GUARDED_BY(mutex);
  std::atomic<int32_t> added{0};
  std::atomic<int32_t> lookupsInFlight{0};
  std::atomic<int32_t> activeCount{0};
  std::atomic<int32_t> queuedCount{0};   // cache, missed and network queues
  std::atomic<int32_t> pendingCount{0};  // missed and done queues
  std::atomic<int32_t> resident{0};      // everything the pool holds except cancelledQueue
  int32_t maxRequests GUARDED_BY(mutex) = 50;
  int32_t maxConnections GUARDED_BY(mutex) = 10;
  int32_t maxHostConnections GUARDED_BY(mutex) = 3;
  int32_t keepAlivePoolSize GUARDED_BY(mutex) = 30;
  glinto::OwnedText userAgent GUARDED_BY(mutex);
  uint64_t userAgentChanges GUARDED_BY(mutex) = 0;
  int32_t pipelining GUARDED_BY(mutex) = 0;
  int32_t pipeliningThreshold GUARDED_BY(mutex) = 0;

  // Read by finalisation and the TLS callback, written by setters.
  std::atomic<int32_t> dnsCacheTimeout{60};
  std::atomic<int32_t> sslFalseStart{0};

  std::atomic<bool> limitsChanged{false};  // the driving thread applies them to the multi handle
  std::atomic<bool> abortPending{false};   // running requests were cancelled outright
  std::atomic<httppoollooper *> looper{nullptr};
};

namespace glinto::http {

// Looper support, on the driving thread.
void pool_append_pollfds(httppool *pool, std::vector<pollfd> &fds);
// Hands revents of one descriptor found by a wait to the pool's next perform.
void pool_mark_ready(httppool *pool, int fd, short revents);
// Milliseconds until libcurl's timer is due; -1 when none.
int64_t pool_timer_ms(const httppool *pool) noexcept;
bool pool_prepared(const httppool *pool) noexcept;

// Internal to the pool's translation units.
bool pool_queue_for_network(httppool *pool, httprequest *request) noexcept REQUIRES(pool->mutex);
bool pool_drop_if_cancelled(httppool *pool, httprequest *request) noexcept REQUIRES(pool->mutex);
void pool_drain_missed(httppool *pool) EXCLUDES(pool->mutex);  // may throw
// A queue's size read without the mutex, to skip a pass over an empty queue: a request
// added meanwhile comes with a nudge.
bool pool_looks_empty(const httppool *pool, const RequestQueue httppool::*queue) noexcept;
void pool_nudge(httppool *pool) noexcept;
void pool_complete(httppool *pool, httprequest *request, int event) noexcept;
// Driving thread, locked. Finalises the request onto a spare handle when there is one; false
// when that failed (the request then has no handle).
bool pool_finalize(httppool *pool, httprequest *request) noexcept REQUIRES(pool->mutex);
void pool_notify(httprequest *request, cacher *record, int event) noexcept;

}  // namespace glinto::http
