// The cacher protocol with a real in-test cacher: hits, misses, retries, cache-only
// requests, answers from another thread, and the events the cacher is told.
#include <gtest/gtest.h>

#include <string>

#include "common/servers.h"
#include "http/request.h"
#include "http_pool/pool_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::SharedHttpServerTest;
using namespace glinto::test::pool;

using Events = std::vector<int32_t>;
constexpr int32_t kNet = CACHER_EVENT_NETWORK, kDone = CACHER_EVENT_DONE, kCancelled = CACHER_EVENT_CANCELLED;

// Members are destroyed in reverse order, so cache_ outlives pool_, which holds its record from
// SetUp on.
class PoolCacher : public SharedHttpServerTest {
 protected:
  void SetUp() override {
    SharedHttpServerTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before a pool is set up.
    if (IsSkipped() || HasFatalFailure()) return;
    pool_ = make_pool();
    ASSERT_NE(pool_, nullptr);
    httppool_setcacher(pool_.get(), cache_.record());
  }
  TableCacher cache_;
  Pool pool_;
  Tracker tracker_;
};

TEST_F(PoolCacher, RequestsTakeTheirRoadThroughTheCacher) {
  const std::string hit = url("/bytes?n=10&seed=1");
  cache_.put(hit, "from cache");
  // The expected events are compared as an exact sequence; lookups is the number this one request
  // adds.
  struct Case {
    std::string url;
    int32_t method, hints;
    int32_t status, code;
    bool fromCache;
    Events events;
    int lookups;
  };
  const Case cases[] = {
      // A hit answered inside lookup: no event, no network.
      {hit, HTTPREQUEST_METHOD_GET, 0, HTTPREQUEST_STATUS_SUCCEEDED, 200, true, {}, 1},
      // A miss: event 0 after the miss and again when attached, then the end.
      {url("/bytes?n=3000"),
       HTTPREQUEST_METHOD_GET,
       0,
       HTTPREQUEST_STATUS_SUCCEEDED,
       200,
       false,
       {kNet, kNet, kDone},
       1},
      // Not a GET: never looked up, told only of the attach and the end.
      {url("/echo"), HTTPREQUEST_METHOD_POST, 0, HTTPREQUEST_STATUS_SUCCEEDED, 200, false, {kNet, kDone}, 0},
      // Cache only, missed: status 8 without traffic.
      {url("/bytes?n=5"), HTTPREQUEST_METHOD_GET, CACHEHINT_CACHE_ONLY, HTTPREQUEST_STATUS_FAILED, -1, false, {}, 1},
      // Cache only, hit.
      {hit, HTTPREQUEST_METHOD_GET, CACHEHINT_CACHE_ONLY, HTTPREQUEST_STATUS_SUCCEEDED, 200, true, {}, 1},
  };
  for (const Case &c : cases) {
    // The log is emptied per case, since the count below is for one request: without this the POST
    // would find the miss before it still logged and count 2. The lookup counter is not reset, so
    // a difference is taken instead.
    server_->reset_log();
    int lookupsBefore = cache_.lookups();
    httprequest *r = tracker_.request(c.url, c.method);
    httprequest_setcachehints(r, c.hints);
    int id = Tracker::id_of(r);
    bool easyAtEnd = false;
    // The handle is looked at inside the callback, while the request is being completed. The
    // lambda writes to a local of this iteration, and drain completes the request before that
    // local goes.
    tracker_.onComplete = [&](httprequest *done) { easyAtEnd = glinto::http::request_easy(done) != nullptr; };
    ASSERT_EQ(httppool_add(pool_.get(), r), 0);
    ASSERT_TRUE(drain(pool_.get())) << c.url;
    Completion done = tracker_.of(id);
    EXPECT_EQ(done.calls, 1) << c.url;
    EXPECT_EQ(done.status, c.status) << c.url;
    EXPECT_EQ(done.code, c.code) << c.url;
    EXPECT_EQ(done.fromCache, c.fromCache) << c.url;
    EXPECT_EQ(cache_.events_of(id), c.events) << c.url;
    EXPECT_EQ(cache_.lookups() - lookupsBefore, c.lookups) << c.url;
    // An expected event stands for traffic: both hits and the cache-only miss list none and must
    // leave the server's log empty, while the miss and the POST must each leave one entry.
    bool network = !c.events.empty();
    EXPECT_EQ(logged_count(*server_), network ? 1u : 0u) << c.url;
    EXPECT_EQ(easyAtEnd, network) << "a libcurl handle only for the network: " << c.url;
  }
  // Each case is drained before the next, so completions()[2] is the POST, whose echoed length is
  // not fixed in advance. The two answers from the cache add nothing to the sum.
  EXPECT_EQ(cache_.bytes_seen(), 3000 + tracker_.completions()[2].length) << "body bytes reach the cacher";
}

TEST_F(PoolCacher, RetryOffersTheRequestAgain) {
  const std::string target = url("/bytes?n=100");
  cache_.retry(target, 2);
  httprequest *r = tracker_.request(target);
  int id = Tracker::id_of(r);
  httppool_add(pool_.get(), r);
  ASSERT_TRUE(drain(pool_.get()));
  // Two retries and then the miss make three lookups. The retries bring no event of their own: the
  // list is the same as for a plain miss.
  EXPECT_EQ(cache_.lookups(), 3);
  EXPECT_EQ(tracker_.of(id).status, HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(cache_.events_of(id), (Events{kNet, kNet, kDone}));
}

TEST_F(PoolCacher, CancelledBeforeTheLookupNeverReachesTheNetwork) {
  httprequest *r = tracker_.request(url("/bytes?n=100"));
  int id = Tracker::id_of(r);
  httprequest_settag(r, 4);
  httppool_add(pool_.get(), r);
  // Nothing drives the pool before drain, so the request is still queued when its tag is
  // cancelled. The cacher hears of the end although it was never asked for an answer.
  EXPECT_EQ(httppool_canceltag(pool_.get(), 4), 1);
  ASSERT_TRUE(drain(pool_.get()));
  EXPECT_EQ(cache_.lookups(), 0);
  EXPECT_EQ(tracker_.of(id).status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_EQ(cache_.events_of(id), (Events{kCancelled}));
  EXPECT_EQ(logged_count(*server_), 0u);
}

// Answers from a thread of the cacher's own: the pool still tells the cacher everything
// on its driving thread, and every request completes once.
TEST_F(PoolCacher, AnswersFromAnotherThreadUnderALooper) {
  cache_.async = true;
  std::vector<std::string> hits;
  for (int i = 0; i < 10; ++i) {
    hits.push_back(url("/bytes?n=20&seed=" + std::to_string(i)));
    cache_.put(hits.back(), "cached " + std::to_string(i));
  }
  Looper looper(httppoollooper_create());
  httppoollooper_addPool(looper.get(), pool_.get());
  ASSERT_EQ(httppoollooper_start(looper.get()), 0);
  for (int i = 0; i < 20; ++i) {
    // Odd i ask for stored answers, from i=1 with hits[0] to i=19 with hits[9]. Even i use seeds
    // 100 to 118, which were never stored, and of these 2, 6, 10, 14 and 18 are cache only. That
    // gives 10 hits, 5 cache-only misses and 5 fetches.
    httprequest *r = tracker_.request(i % 2 ? hits[i / 2] : url("/bytes?n=64&seed=" + std::to_string(100 + i)));
    if (i % 4 == 2) httprequest_setcachehints(r, CACHEHINT_CACHE_ONLY);
    httppool_add(pool_.get(), r);
  }
  ASSERT_TRUE(tracker_.wait_for(20));
  ASSERT_EQ(httppoollooper_softstop(looper.get()), 0);
  EXPECT_TRUE(tracker_.not_exactly_once(20).empty());
  int hitCount = 0, cacheOnlyMisses = 0, fetched = 0;
  for (const Completion &c : tracker_.completions()) {
    if (c.fromCache) hitCount++;
    // A fetch that failed would land here too, and would show as 6 misses and 4 fetches.
    if (c.status == HTTPREQUEST_STATUS_FAILED) cacheOnlyMisses++;
    if (c.status == HTTPREQUEST_STATUS_SUCCEEDED && !c.fromCache) fetched++;
  }
  EXPECT_EQ(hitCount, 10);
  EXPECT_EQ(cacheOnlyMisses, 5);
  EXPECT_EQ(fetched, 5);
  EXPECT_EQ(logged_count(*server_), 5u);
  auto threads = cache_.threads();
  // One thread in the set, and not this one: neither the cacher's answering thread nor the test
  // thread may add a second.
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

}  // namespace
