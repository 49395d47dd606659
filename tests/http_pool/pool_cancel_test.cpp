// Cancellation by tag, outright and by cost, of queued and running requests.
#include <gtest/gtest.h>

#include <string>

#include "common/servers.h"
#include "http_pool/pool_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::SharedHttpServerTest;
using glinto::test::wait_until;
using namespace glinto::test::pool;
using Clock = std::chrono::steady_clock;

class PoolCancel : public SharedHttpServerTest {
 protected:
  void SetUp() override {
    SharedHttpServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pool_ = make_pool();
    looper_.reset(httppoollooper_create());
    httppool_setcacher(pool_.get(), &watch_.record);
    ASSERT_EQ(httppoollooper_addPool(looper_.get(), pool_.get()), 0);
    ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  }
  void TearDown() override {
    if (looper_ && httppoollooper_running(looper_.get())) httppoollooper_stop(looper_.get(), 1);
  }
  httprequest *tagged(const std::string &path, int32_t tag) {
    httprequest *r = tracker_.request(url(path));
    httprequest_settag(r, tag);
    return r;
  }
  // Waits until the looper has attached n transfers.
  bool attached(int n) {
    return wait_until([&] { return watch_.attached.load() >= n; }, std::chrono::seconds(5));
  }

  // A cacher without lookup: sees each transfer attach and its body bytes come.
  struct Watch {
    cacher record{nullptr, &Watch::notify};
    std::atomic<int> attached{0};
    std::atomic<int> cancelledEvents{0};
    std::atomic<int64_t> bytes{0};
    static void notify(cacher *c, httprequest *, int32_t event, const char *, int32_t length) {
      auto *self = reinterpret_cast<Watch *>(c);
      if (event == CACHER_EVENT_NETWORK) self->attached++;
      if (event == CACHER_EVENT_CANCELLED) self->cancelledEvents++;
      if (event == CACHER_EVENT_BYTES) self->bytes += length;
    }
  };

  Watch watch_;
  Tracker tracker_;
  Pool pool_;
  Looper looper_;
};

TEST_F(PoolCancel, TagCancelsQueuedAndRunningRequestsOnce) {
  httppool_setmaxrequests(pool_.get(), 1);
  httprequest *slow = tagged("/bytes?n=100&stall=20&n0=slow", 5);
  int slowId = Tracker::id_of(slow);
  httppool_add(pool_.get(), slow);
  ASSERT_TRUE(attached(1));
  httppool_add(pool_.get(), tagged("/echo?q=1", 5));
  httppool_add(pool_.get(), tagged("/echo?q=2", 5));
  httppool_add(pool_.get(), tagged("/echo?other", 6));

  auto start = Clock::now();
  EXPECT_EQ(httppool_canceltag(pool_.get(), 5), 3);
  ASSERT_TRUE(tracker_.wait_for(4));
  // Outright cancellation does not wait for the stalled transfer's next progress report.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(tracker_.not_exactly_once(4).empty());
  for (const Completion &c : tracker_.completions()) {
    bool other = c.id == 3;
    EXPECT_EQ(c.status, other ? HTTPREQUEST_STATUS_SUCCEEDED : HTTPREQUEST_STATUS_CANCELLED) << c.id;
    EXPECT_EQ(c.code, other ? 200 : -1) << c.id;
  }
  EXPECT_EQ(tracker_.of(slowId).status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_EQ(watch_.cancelledEvents.load(), 3);
  // The queued ones never reached the server.
  auto queries = logged_queries(*server_);
  EXPECT_EQ(std::count(queries.begin(), queries.end(), "q=1"), 0);
  EXPECT_EQ(std::count(queries.begin(), queries.end(), "q=2"), 0);
  EXPECT_EQ(std::count(queries.begin(), queries.end(), "other"), 1);
}

// A transfer detached by an outright cancellation no longer counts as running: with
// nothing else in the pool, no later action of libcurl would recount it, and a soft stop
// of the looper would wait for it for ever.
TEST_F(PoolCancel, OutrightCancellationLeavesNothingRunning) {
  ASSERT_EQ(httppoollooper_stop(looper_.get(), 1), 0);  // this thread drives the pool now
  httppool_add(pool_.get(), tagged("/bytes?n=100&stall=20&stall_after=10", 5));
  ASSERT_TRUE(wait_until(
      [&] {
        httppool_step(pool_.get(), 1);
        return watch_.bytes.load() > 0;
      },
      std::chrono::seconds(5)));
  EXPECT_EQ(httppool_canceltag(pool_.get(), 5), 1);
  ASSERT_TRUE(wait_until(
      [&] {
        httppool_step(pool_.get(), 1);
        return tracker_.completed() == 1;
      },
      std::chrono::seconds(5)));
  EXPECT_EQ(tracker_.completions()[0].status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_EQ(httppool_perform(pool_.get()), 0);
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  EXPECT_EQ(httppoollooper_softstop(looper_.get()), 0);
}

TEST_F(PoolCancel, CostlyRequestsAreCancelledByBytesOrTime) {
  struct Case {
    const char *path;
    int32_t bytes, milliseconds;
    int32_t status;
    std::chrono::milliseconds atLeast;
  };
  const Case cases[] = {
      // More than 1000 bytes still due of an announced body: aborted at once.
      {"/bytes?n=5000000&trickle=65536&interval=0.05", 1000, 0, HTTPREQUEST_STATUS_CANCELLED, {}},
      // A body well inside the threshold goes on.
      {"/bytes?n=2000&stall=0.5&stall_after=1000", 51200, 0, HTTPREQUEST_STATUS_SUCCEEDED, {}},
      // A pure time limit on a stalled transfer.
      {"/bytes?n=100&stall=20&stall_after=50", 0, 700, HTTPREQUEST_STATUS_CANCELLED, std::chrono::milliseconds(700)},
      // (0, 0) withdraws the cancellation.
      {"/bytes?n=100&stall=0.5&stall_after=50", 0, 0, HTTPREQUEST_STATUS_SUCCEEDED, {}},
  };
  int tag = 10;
  for (const Case &c : cases) {
    ++tag;
    httprequest *r = tagged(c.path, tag);
    int id = Tracker::id_of(r);
    const int64_t bytesBefore = watch_.bytes.load();
    httppool_add(pool_.get(), r);
    // Headers in, body under way.
    ASSERT_TRUE(wait_until([&] { return watch_.bytes.load() > bytesBefore; }, std::chrono::seconds(20))) << c.path;
    auto start = Clock::now();
    EXPECT_EQ(httppool_canceltagifcostly(pool_.get(), tag, c.bytes, c.milliseconds), 1) << c.path;
    ASSERT_TRUE(tracker_.wait_for(tracker_.completed() + 1)) << c.path;
    EXPECT_EQ(tracker_.of(id).status, c.status) << c.path;
    EXPECT_GE(Clock::now() - start, c.atLeast) << c.path;
  }
}

TEST_F(PoolCancel, QueuedCostlyRequestIsDroppedBeforeItStarts) {
  httppool_setmaxrequests(pool_.get(), 1);
  httppool_add(pool_.get(), tagged("/echo?delay=0.5&first", 1));
  ASSERT_TRUE(attached(1));
  httprequest *queued = tagged("/echo?second", 2);
  int id = Tracker::id_of(queued);
  httppool_add(pool_.get(), queued);
  // A photo-style cancellation: a queued request is dropped whatever the thresholds.
  EXPECT_EQ(httppool_canceltagifcostly(pool_.get(), 2, 51200, 1500), 1);
  ASSERT_TRUE(tracker_.wait_for(2));
  EXPECT_EQ(tracker_.of(id).status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_EQ(logged_queries(*server_), (std::vector<std::string>{"delay=0.5&first"}));
}

}  // namespace
