// The pool's queues and limits against the real test server: settings, priority order,
// the request limit, connection limits as the server sees them, stepping.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/servers.h"
#include "http/pool.h"
#include "http_pool/pool_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::SharedHttpServerTest;
using namespace glinto::test::pool;

class PoolQueue : public SharedHttpServerTest {
 protected:
  // Gathers the distinct connection numbers in the server's log. Requests that shared a connection
  // fall together in the set, so its size is the number of connections used; with no log to read
  // it stays empty.
  static std::set<json_int_t> logged_connections() {
    std::set<json_int_t> out;
    JsonPtr log = server_->log();
    for (size_t i = 0; log && i < json_array_size(log.get()); ++i)
      out.insert(json_integer_value(json_object_get(json_array_get(log.get(), i), "connection")));
    return out;
  }
};

// A cacher without lookup: every request goes straight to the network, and its notify
// sees each transfer attach (event 0) and end, which gives the number attached at once.
struct AttachCounter {
  // Has to stay the first member: notify gets a pointer to the record and casts it back to the
  // whole AttachCounter.
  cacher record{nullptr, &AttachCounter::notify};
  std::atomic<int> attached{0};
  std::atomic<int> most{0};
  static void notify(cacher *c, httprequest *, int32_t event, const char *, int32_t) {
    auto *self = reinterpret_cast<AttachCounter *>(c);
    // One such event per request holds only without a lookup. A cacher with one is told of the
    // network twice for a miss, after the miss and at the attach, and would be counted double
    // here.
    if (event == CACHER_EVENT_NETWORK) {
      int now = ++self->attached;
      int seen = self->most.load();
      // Raises most to now but never lowers it. A failed exchange reloads seen, so the loop ends
      // as soon as a value at least as high is stored: now=2 over seen=1 is written, now=1 under
      // seen=2 is not.
      while (now > seen && !self->most.compare_exchange_weak(seen, now)) {
      }
    } else if (event == CACHER_EVENT_DONE || event == CACHER_EVENT_CANCELLED) {
      --self->attached;
    }
  }
};

TEST_F(PoolQueue, SettingsAndNullHandles) {
  Pool pool = make_pool();
  ASSERT_NE(pool, nullptr);
  // The defaults have to be read before the setters below change them.
  EXPECT_EQ(httppool_empty(pool.get()), 1);
  EXPECT_EQ(httppool_getdnscachetimeout(pool.get()), 60);
  EXPECT_EQ(httppool_getsslfalsestart(pool.get()), 0);
  EXPECT_EQ(httppool_getpipelining(pool.get()), 0);
  EXPECT_EQ(httppool_getuseragent(pool.get()), nullptr);
  EXPECT_NE(httppool_getsharedresources(pool.get()), nullptr);

  EXPECT_EQ(httppool_setdnscachetimeout(pool.get(), 5), 0);
  EXPECT_EQ(httppool_setsslfalsestart(pool.get(), 1), 0);
  EXPECT_EQ(httppool_setpipelining(pool.get(), 1, 4096), 0);
  EXPECT_EQ(httppool_setuseragent(pool.get(), "glinto-test/1"), 0);
  EXPECT_EQ(httppool_getdnscachetimeout(pool.get()), 5);
  EXPECT_EQ(httppool_getsslfalsestart(pool.get()), 1);
  EXPECT_EQ(httppool_getpipelining(pool.get()), 1);
  EXPECT_EQ(httppool_getpipeliningthreshold(pool.get()), 4096);
  EXPECT_STREQ(httppool_getuseragent(pool.get()), "glinto-test/1");
  EXPECT_EQ(httppool_setuseragent(pool.get(), nullptr), 0);
  EXPECT_EQ(httppool_getuseragent(pool.get()), nullptr);

  // A negative tag is an error, while a valid tag that matches nothing is a count of 0.
  EXPECT_EQ(httppool_canceltag(pool.get(), -1), -1);
  EXPECT_EQ(httppool_canceltag(pool.get(), 3), 0);
  EXPECT_EQ(httppool_add(pool.get(), nullptr), -1);
  EXPECT_EQ(httppool_step(pool.get(), -1), 0);

  // Null pools: -1 where a failure is reported, neutral values elsewhere.
  httprequest *r = httprequest_create("http://127.0.0.1:1/");
  // A refused add leaves the request with the caller, hence the release on the next line.
  EXPECT_EQ(httppool_add(nullptr, r), -1);
  httprequest_release(r);
  EXPECT_EQ(httppool_canceltag(nullptr, 1), -1);
  EXPECT_EQ(httppool_empty(nullptr), -1);
  EXPECT_EQ(httppool_setmaxconnections(nullptr, 1), -1);
  EXPECT_EQ(httppool_timeout(nullptr), -1);
  EXPECT_EQ(httppool_fdset(nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(httppool_getuseragent(nullptr), nullptr);
  EXPECT_EQ(httppool_release(nullptr), 0);
}

// Two requests whose addresses agree in their low four bytes are still two members.
TEST(PoolRequestSet, KeysUseTheWholePointer) {
  if (sizeof(void *) < 8) GTEST_SKIP() << "32-bit pointers";
  glinto::http::RequestSet set(50);
  // Made-up addresses that serve as keys only and must never be dereferenced. Both end in
  // 0x00001000 and differ in the upper half, 1 against 2; a key cut to four bytes would take b for
  // a, and the second insert would be refused.
  auto *a = reinterpret_cast<httprequest *>(uintptr_t{0x0000000100001000});
  auto *b = reinterpret_cast<httprequest *>(uintptr_t{0x0000000200001000});
  ASSERT_TRUE(set.insert(a));
  ASSERT_TRUE(set.insert(b));
  EXPECT_EQ(set.size(), 2);
  EXPECT_TRUE(set.erase(b));
  EXPECT_FALSE(set.erase(b));
  std::vector<httprequest *> left;
  set.for_each([&](httprequest *r) { left.push_back(r); });
  // Erasing b must leave a in place, which also shows that the two were held apart.
  EXPECT_EQ(left, std::vector<httprequest *>{a});
}

// Start-up races from many threads settle on one initialisation.
TEST(PoolStartUp, OnceFromManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      // Counts the callers that were told of success, including those that lost the race; the
      // total is read once the threads are joined.
      if (httppool_init() == 0) ready++;
    });
  for (auto &t : threads) t.join();
  EXPECT_EQ(ready.load(), 8);
}

TEST_F(PoolQueue, PriorityRequestsJumpAheadLatestFirst) {
  Pool pool = make_pool();
  // With one request at a time the order in the server's log is the order in which the queue was
  // emptied.
  httppool_setmaxrequests(pool.get(), 1);
  Tracker tracker;
  struct Add {
    const char *query;
    int32_t priority;
  };
  const Add adds[] = {{"n=0", 0}, {"n=1", 0}, {"n=2", 0}, {"n=3", 1}, {"n=4", 1}};
  // Nothing drives the pool yet, so the five are queued before the first one starts. n=0, n=1 and
  // n=2 line up at the back, n=3 goes to the front and n=4 in front of that: 4, 3, 0, 1, 2.
  for (const Add &a : adds)
    ASSERT_EQ(httppool_insert(pool.get(), tracker.request(url(std::string("/echo?") + a.query)), a.priority), 0);
  EXPECT_EQ(httppool_empty(pool.get()), 0);
  ASSERT_TRUE(drain(pool.get()));
  EXPECT_EQ(httppool_empty(pool.get()), 1);
  EXPECT_EQ(logged_queries(*server_), (std::vector<std::string>{"n=4", "n=3", "n=0", "n=1", "n=2"}));
  for (const Completion &c : tracker.completions()) {
    EXPECT_EQ(c.status, HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(c.code, 200);
  }
}

TEST_F(PoolQueue, NoMoreThanMaxRequestsAttachedAtOnce) {
  Pool pool = make_pool();
  AttachCounter counter;
  httppool_setcacher(pool.get(), &counter.record);
  httppool_setmaxrequests(pool.get(), 2);
  Tracker tracker;
  // The delay keeps a transfer attached long enough for a second to join it.
  for (int i = 0; i < 5; ++i) httppool_add(pool.get(), tracker.request(url("/echo?delay=0.2")));
  ASSERT_TRUE(drain(pool.get()));
  // Equality checks both sides: the limit is not exceeded, and it is reached rather than the
  // requests running one by one.
  EXPECT_EQ(counter.most.load(), 2);
  EXPECT_EQ(counter.attached.load(), 0);
  ASSERT_EQ(tracker.completed(), 5);
  for (const Completion &c : tracker.completions()) EXPECT_EQ(c.code, 200);
}

// Set while the looper drives the pool: the driving thread applies the limits.
TEST_F(PoolQueue, ConnectionLimitsAsTheServerSeesThem) {
  struct Case {
    int32_t total, perHost;
    size_t connections;
  };
  // The requests go to a single host, so the smaller of the two limits decides: 2 of {2, 3}, 1 of
  // {10, 1} and 3 of {10, 3}.
  const Case cases[] = {{2, 3, 2}, {10, 1, 1}, {10, 3, 3}};
  for (const Case &c : cases) {
    server_->reset_log();
    // A new pool for each case, so that no connection opened under the previous limits is reused.
    Pool pool = make_pool();
    Looper looper(httppoollooper_create());
    ASSERT_EQ(httppoollooper_addPool(looper.get(), pool.get()), 0);
    ASSERT_EQ(httppoollooper_start(looper.get()), 0);
    ASSERT_EQ(httppool_setmaxconnections(pool.get(), c.total), 0);
    ASSERT_EQ(httppool_setmaxhostconnections(pool.get(), c.perHost), 0);
    // Gives the looper thread time to take up the limits before the first request could open a
    // connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Tracker tracker;
    // Six exceeds each expected count, and the delay keeps connections busy, so waiting requests
    // push the pool up to its limit instead of reusing one idle connection.
    for (int i = 0; i < 6; ++i) httppool_add(pool.get(), tracker.request(url("/echo?delay=0.3")));
    ASSERT_TRUE(tracker.wait_for(6)) << c.total << "/" << c.perHost;
    ASSERT_EQ(httppoollooper_stop(looper.get(), 1), 0);
    EXPECT_EQ(logged_connections().size(), c.connections) << c.total << "/" << c.perHost;
  }
}

TEST_F(PoolQueue, StepZeroStartsTransfersWithoutPerforming) {
  Pool pool = make_pool();
  Tracker tracker;
  httppool_add(pool.get(), tracker.request(url("/echo")));
  // The returned count already includes a transfer that was only attached.
  EXPECT_EQ(httppool_step(pool.get(), 0), 1);  // attached, not yet connected
  EXPECT_EQ(logged_queries(*server_).size(), 0u);
  EXPECT_EQ(tracker.completed(), 0);
  ASSERT_TRUE(drain(pool.get()));
  EXPECT_EQ(tracker.completed(), 1);
  EXPECT_EQ(logged_queries(*server_).size(), 1u);
}

TEST_F(PoolQueue, FailedTransfersCompleteWithStatus8) {
  Pool pool = make_pool();
  Tracker tracker;
  // In place before the drain, because the error lines are written while the transfers run.
  LogCapture log;
  // A port nobody listens on, and a connection the server drops without an answer.
  httppool_add(pool.get(), tracker.request("http://127.0.0.1:1/"));
  httppool_add(pool.get(), tracker.request(url("/hangup")));
  ASSERT_TRUE(drain(pool.get()));
  ASSERT_EQ(tracker.completed(), 2);
  for (const Completion &c : tracker.completions()) {
    EXPECT_EQ(c.status, HTTPREQUEST_STATUS_FAILED);
    // No HTTP answer arrived in either case, so there is no response code to report.
    EXPECT_EQ(c.code, -1);
  }
  EXPECT_TRUE(log.contains("cURL error: "));
}

// Requests still inside a pool when it is released are completed, not leaked.
TEST_F(PoolQueue, ReleaseCompletesWhatIsLeft) {
  Pool pool = make_pool();
  httppool_setmaxrequests(pool.get(), 1);
  Tracker tracker;
  // The two-second delay keeps the first request from finishing during the short step, so three
  // are left for the release.
  for (int i = 0; i < 3; ++i) httppool_add(pool.get(), tracker.request(url("/echo?delay=2")));
  httppool_step(pool.get(), 2);  // one attached and connecting, two queued
  // Released by hand while the tracker still lives: at the end of the scope the tracker, declared
  // later, would be destroyed before the pool. The completions come during the release, which is
  // why the count is checked without waiting.
  pool.reset();
  ASSERT_EQ(tracker.completed(), 3);
  for (const Completion &c : tracker.completions()) EXPECT_EQ(c.status, HTTPREQUEST_STATUS_CANCELLED);
}

}  // namespace
