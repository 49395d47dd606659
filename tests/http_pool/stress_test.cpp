// Many threads adding and cancelling across three pools while the looper is stopped,
// restarted and finally soft-stopped: every completion callback runs exactly once, the
// cacher protocol holds for every request, and nothing is left behind.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <random>
#include <string>

#include "common/servers.h"
#include "http_pool/pool_support.h"

namespace {

using glinto::test::Nginx;
using namespace glinto::test::pool;

// Eight threads fill three pools with mixed requests while the main thread stops and starts the
// looper that drives them. The photos pool asks StressCacher, which picks its answer from the
// request id and gives some answers from its own worker thread; notify tallies the final events
// per id. Tracker hands out the ids and counts the callbacks. The results are judged only after
// the threads are joined and the looper is soft-stopped.
constexpr int kThreads = 8;
// Must divide evenly by kThreads: each thread adds 10000 / 8 = 1250, and the stop and restart loop
// ends only when the count of added requests reaches this total.
constexpr int kRequests = 10000;
constexpr int kTags = 40;

// Answers by request id: hits and misses on the driving thread, hits and misses from a
// worker thread of its own, and one hand-back (retry) before a miss. Checks that every
// request sent to the network after a miss ends with exactly one final event.
class StressCacher {
 public:
  StressCacher() {
    binding_.record = cacher{&StressCacher::lookup, &StressCacher::notify};
    binding_.owner = this;
    worker_ = std::thread([this] { answer(); });
  }
  // The worker leaves its loop only with an empty queue, so jobs still waiting at this point are
  // answered before join returns.
  ~StressCacher() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  cacher *record() { return &binding_.record; }

  // Ids whose events broke the protocol: a final event without a miss announced, or
  // a number of final events other than one.
  std::vector<int> broken() const {
    std::lock_guard lock(mutex_);
    std::vector<int> out;
    for (const auto &[id, seen] : seen_) {
      if (seen.finals != 1 && seen.missed) out.push_back(id);
      if (seen.finals > 1) out.push_back(id);
    }
    return out;
  }
  int hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
  }

 private:
  struct Binding {
    cacher record;
    StressCacher *owner;
  };
  struct Job {
    httprequest *request;
    cacher_done_fn done;
    void *context;
    bool hit;
  };
  struct Seen {
    bool missed = false;
    int finals = 0;
  };

  // Works because record is the first member of Binding, so the cacher pointer the pool passes
  // back is also the address of the Binding around it.
  static StressCacher *self(cacher *c) { return reinterpret_cast<Binding *>(c)->owner; }

  // Called on the driving thread and on the worker, so the hit count needs the lock. The lock ends
  // with the if block, before done runs: mutex_ isn't recursive, and notify takes it too.
  void answer_now(httprequest *r, cacher_done_fn done, void *context, bool hit) {
    if (hit) {
      cachedata *data = cachedata_create();
      nobject_retain(data);
      data->data = static_cast<char *>(Nmem_malloc(4));
      std::memcpy(data->data, "hit!", 4);
      data->length = 4;
      httprequest_setcacheresponsedata(r, data);
      nobject_release(data);
      std::lock_guard lock(mutex_);
      hits_++;
    }
    done(r, 0, context);
  }

  static void lookup(cacher *c, httprequest *r, cacher_done_fn done, void *context) {
    StressCacher *me = self(c);
    int id = Tracker::id_of(r);
    // The id fixes the answer: remainder 0 is a hit and 1 a miss, both at once; 2 is a hit and 3 a
    // miss from the worker; 4 is handed back first. Id 7 gives 2, a hit from the worker; id 9
    // gives 4, so its first lookup is a retry and its second a miss.
    switch (id % 5) {
      case 0:
      case 1:
        me->answer_now(r, done, context, id % 5 == 0);
        return;
      case 2:
      case 3: {
        std::lock_guard lock(me->mutex_);
        me->jobs_.push_back(Job{r, done, context, id % 5 == 2});
        me->wake_.notify_one();
        return;
      }
      default: {
        bool first;
        {
          std::lock_guard lock(me->mutex_);
          first = me->retried_.insert(id).second;
        }
        if (first)
          done(r, 1, context);
        else
          me->answer_now(r, done, context, false);
      }
    }
  }

  static void notify(cacher *c, httprequest *r, int32_t event, const char *, int32_t) {
    StressCacher *me = self(c);
    std::lock_guard lock(me->mutex_);
    Seen &seen = me->seen_[Tracker::id_of(r)];
    if (event == CACHER_EVENT_NETWORK) seen.missed = true;
    if (event == CACHER_EVENT_DONE || event == CACHER_EVENT_CANCELLED) seen.finals++;
  }

  void answer() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
      // The wait ends on quit_ or on work, so an empty queue here can only mean quit_.
      if (jobs_.empty()) return;
      Job job = jobs_.front();
      jobs_.pop_front();
      // Unlocked because answer_now locks mutex_ itself for a hit; lookup can also queue more jobs
      // meanwhile.
      lock.unlock();
      answer_now(job.request, job.done, job.context, job.hit);
      lock.lock();
    }
  }

  Binding binding_{};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::set<int> retried_;
  std::map<int, Seen> seen_;
  int hits_ = 0;
  bool quit_ = false;
  std::thread worker_;
};

TEST(PoolStress, ThreadsAddAndCancelWhileTheLooperStopsAndRestarts) {
  Nginx nginx;
  GLINTO_REQUIRE_SERVER(nginx);
  trust(nginx.ca_file());
  ASSERT_TRUE(nginx.put_file("small.bin", std::string(512, 's')));

  // The cacher and the tracker are declared before the pools and the looper so that they are
  // destroyed after them: requests point at the tracker's tags, and the photos pool is given the
  // cacher's record.
  StressCacher cache;
  Tracker tracker;
  Pool api = make_pool(), photos = make_pool(), uploads = make_pool();
  httppool_setcacher(photos.get(), cache.record());
  httppool_setmaxrequests(uploads.get(), 5);
  httppool_setmaxconnections(uploads.get(), 4);
  httppool_setmaxrequests(api.get(), 20);
  httppool *pools[] = {api.get(), photos.get(), uploads.get()};
  Looper looper(httppoollooper_create());
  for (httppool *p : pools) ASSERT_EQ(httppoollooper_addPool(looper.get(), p), 0);
  ASSERT_EQ(httppoollooper_start(looper.get()), 0);

  std::atomic<int> added{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(static_cast<uint32_t>(t) * 7919u + 1u);
      for (int i = 0; i < kRequests / kThreads; ++i) {
        int which = static_cast<int>(random() % 3);
        httppool *pool = pools[which];
        std::string path = "/small.bin?t=" + std::to_string(t) + "&i=" + std::to_string(i);
        httprequest *r;
        if (which == 2 && i % 2)
          r = tracker.request(nginx.https_url(path));
        else if (which == 2)
          r = tracker.request(nginx.http_url(path), HTTPREQUEST_METHOD_POST);
        else
          r = tracker.request(nginx.http_url(path));
        httprequest_settag(r, static_cast<int32_t>(random() % kTags));
        if (which == 1 && random() % 7 == 0) httprequest_setcachehints(r, CACHEHINT_CACHE_ONLY);
        ASSERT_EQ(httppool_insert(pool, r, static_cast<int32_t>(random() % 4 == 0)), 0);
        added++;
        // Paced, so that the looper's stops and restarts fall among the adds.
        if (i % 5 == 4) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        switch (random() % 64) {
          case 0:
            httppool_canceltag(pool, static_cast<int32_t>(random() % kTags));
            break;
          case 1:
            httppool_canceltagifcostly(pool, static_cast<int32_t>(random() % kTags), 0, 1);
            break;
          case 2:
            httppool_setmaxconnections(pool, static_cast<int32_t>(2 + random() % 8));
            break;
          default:
            break;
        }
      }
    });
  }
  // Stops and restarts while the threads add.
  int cycles = 0;
  // Each thread sleeps 2 ms after every fifth request, 250 times, so adding takes at least 500 ms.
  // A cycle sleeps 40 ms, which leaves room for about twelve if stopping is quick. The body ends
  // with a start, so the looper is running when the loop is left.
  for (; added.load() < kRequests; ++cycles) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(httppoollooper_stop(looper.get(), 1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(httppoollooper_start(looper.get()), 0);
  }
  // Joined before the soft stop, since a thread can still cancel by tag after its last request is
  // counted.
  for (std::thread &thread : threads) thread.join();
  ASSERT_EQ(httppoollooper_softstop(looper.get()), 0);
  EXPECT_GT(cycles, 2);

  for (httppool *p : pools) EXPECT_EQ(httppool_empty(p), 1);
  ASSERT_EQ(tracker.created(), kRequests);
  std::vector<int> wrong = tracker.not_exactly_once(kRequests);
  // The message is built only when the check fails, so front() is never called on an empty vector.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " requests not completed exactly once, first " << wrong.front();
  EXPECT_TRUE(cache.broken().empty());
  int succeeded = 0, cancelled = 0, failed = 0;
  for (const Completion &c : tracker.completions()) {
    if (c.status == HTTPREQUEST_STATUS_SUCCEEDED) {
      succeeded++;
      EXPECT_TRUE(c.code == 200 || c.code == 405) << c.code;  // nginx refuses POST to a file
    } else if (c.status == HTTPREQUEST_STATUS_CANCELLED) {
      cancelled++;
    } else {
      failed++;
    }
  }
  EXPECT_GT(succeeded, kRequests / 4);
  EXPECT_GT(cancelled, 0);
  EXPECT_GT(cache.hits(), 0);
  RecordProperty("succeeded", succeeded);
  RecordProperty("cancelled", cancelled);
  RecordProperty("failed", failed);
  RecordProperty("cycles", cycles);
}

}  // namespace
