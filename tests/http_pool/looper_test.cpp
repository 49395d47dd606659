// The looper thread: start and stop rules, waking from the idle wait, soft stop, pools
// joining between starts, and transfers on descriptors beyond select's reach.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/refused_lock.h"
#include "common/servers.h"
#include "http/looper.h"
#include "http/request.h"
#include "http_pool/pool_support.h"
#include "support/hashmap.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::Nginx;
using glinto::test::SharedHttpServerTest;
using namespace glinto::test::pool;
using Clock = std::chrono::steady_clock;

class LooperTest : public SharedHttpServerTest {
 protected:
  void SetUp() override {
    SharedHttpServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pool_ = make_pool();
    looper_.reset(httppoollooper_create());
    ASSERT_NE(looper_, nullptr);
    ASSERT_EQ(httppoollooper_addPool(looper_.get(), pool_.get()), 0);
  }
  void TearDown() override {
    if (looper_ && httppoollooper_running(looper_.get())) httppoollooper_stop(looper_.get(), 1);
  }
  Tracker tracker_;
  Pool pool_;
  Looper looper_;
};

TEST_F(LooperTest, StartAndStopRules) {
  LogCapture log;
  EXPECT_EQ(httppoollooper_stop(looper_.get(), 1), -1);
  EXPECT_TRUE(log.contains("looper not started"));
  EXPECT_EQ(httppoollooper_softstop(looper_.get()), -1);
  EXPECT_EQ(httppoollooper_running(looper_.get()), 0);
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  EXPECT_EQ(httppoollooper_running(looper_.get()), 1);
  EXPECT_EQ(httppoollooper_start(looper_.get()), -1);
  EXPECT_TRUE(log.contains("looper already started"));
  EXPECT_EQ(httppoollooper_stop(looper_.get(), 1), 0);
  EXPECT_EQ(httppoollooper_running(looper_.get()), 0);
  // Soft stop with nothing to do returns after one pass.
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  EXPECT_EQ(httppoollooper_softstop(looper_.get()), 0);
  EXPECT_EQ(httppoollooper_running(looper_.get()), 0);

  // A pool belongs to one looper at most.
  Looper other(httppoollooper_create());
  EXPECT_EQ(httppoollooper_addPool(other.get(), pool_.get()), -1);
  EXPECT_EQ(httppoollooper_removePool(other.get(), pool_.get()), -1);
  EXPECT_EQ(httppoollooper_removePool(looper_.get(), pool_.get()), 0);
  EXPECT_EQ(httppoollooper_addPool(other.get(), pool_.get()), 0);
  EXPECT_EQ(httppoollooper_addPool(nullptr, pool_.get()), -1);
  EXPECT_EQ(httppoollooper_nudge(nullptr), -1);
  EXPECT_EQ(httppoollooper_running(nullptr), 0);
}

// Start reads the pool registry under its lock: refused that lock, it starts nothing.
TEST_F(LooperTest, RefusedRegistryLockStartsNothing) {
  {
    glinto::test::RefusedLock refused(looper_->pools->mutex);
    EXPECT_EQ(httppoollooper_start(looper_.get()), -1);
  }
  EXPECT_EQ(httppoollooper_running(looper_.get()), 0);
  EXPECT_EQ(httppoollooper_start(looper_.get()), 0) << "the refusal leaves the looper usable";
}

// Release cannot fail: refused its control lock, it still stops and joins the thread rather
// than destroy a running one with the looper.
TEST_F(LooperTest, ReleaseRefusedItsControlLockStillStopsTheThread) {
  httppoollooper *looper = looper_.release();
  ASSERT_EQ(httppoollooper_start(looper), 0);
  glinto::test::RefusedLock refused(looper->control);
  refused.forget();  // the mutex goes with the looper
  EXPECT_EQ(httppoollooper_release(looper), 0);
}

// The idle looper sleeps up to a minute; an added request ends that wait at once.
TEST_F(LooperTest, IdleLooperWakesForANewRequest) {
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 3; ++i) {
    httppool_add(pool_.get(), tracker_.request(url("/echo")));
    ASSERT_TRUE(tracker_.wait_for(i + 1, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Nudges from a completion callback while the thread is busy are not lost either.
  tracker_.onComplete = [&](httprequest *) {
    if (tracker_.created() < 8) httppool_add(pool_.get(), tracker_.request(url("/echo")));
  };
  httppool_add(pool_.get(), tracker_.request(url("/echo")));
  ASSERT_TRUE(tracker_.wait_for(8, std::chrono::seconds(20)));
}

TEST_F(LooperTest, SoftStopWaitsForTheRunningTransfer) {
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  httppool_add(pool_.get(), tracker_.request(url("/echo?delay=0.5")));
  ASSERT_EQ(httppoollooper_softstop(looper_.get()), 0);
  ASSERT_EQ(tracker_.completed(), 1);
  EXPECT_EQ(tracker_.completions()[0].code, 200);
  EXPECT_EQ(httppool_empty(pool_.get()), 1);
}

TEST_F(LooperTest, StopLeavesTheTransferForTheNextStart) {
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  httppool_add(pool_.get(), tracker_.request(url("/echo?delay=1")));
  for (int i = 0; i < 200 && logged_count(*server_) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto start = Clock::now();
  ASSERT_EQ(httppoollooper_stop(looper_.get(), 1), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(tracker_.completed(), 0);
  EXPECT_EQ(httppool_empty(pool_.get()), 0);
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  ASSERT_TRUE(tracker_.wait_for(1));
  EXPECT_EQ(tracker_.completions()[0].code, 200);
}

TEST_F(LooperTest, PoolAddedAfterStartWaitsForTheNextStart) {
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  Pool late = make_pool();
  ASSERT_EQ(httppoollooper_addPool(looper_.get(), late.get()), 0);
  httppool_add(late.get(), tracker_.request(url("/echo?late")));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(tracker_.completed(), 0);
  ASSERT_EQ(httppoollooper_stop(looper_.get(), 1), 0);
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  ASSERT_TRUE(tracker_.wait_for(1));
  ASSERT_EQ(httppoollooper_stop(looper_.get(), 1), 0);
}

// A completion callback may stop its own looper without waiting; it cannot wait for itself.
TEST_F(LooperTest, StopFromTheLooperThread) {
  std::atomic<int32_t> waited{0}, asked{0};
  tracker_.onComplete = [&](httprequest *) {
    waited = httppoollooper_stop(looper_.get(), 1);
    asked = httppoollooper_stop(looper_.get(), 0);
  };
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  httppool_add(pool_.get(), tracker_.request(url("/echo")));
  ASSERT_TRUE(tracker_.wait_for(1));
  EXPECT_EQ(httppoollooper_stop(looper_.get(), 1), 0);  // joins the thread that ended itself
  EXPECT_EQ(waited.load(), -1);
  EXPECT_EQ(asked.load(), 0);
}

// Releasing the looper from its own thread would join itself and free what it runs on:
// refused, and the looper goes on working until it is released from outside.
TEST_F(LooperTest, ReleaseFromTheLooperThreadIsRefused) {
  LogCapture log;
  std::atomic<int32_t> released{0};
  tracker_.onComplete = [&](httprequest *) { released = httppoollooper_release(looper_.get()); };
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  httppool_add(pool_.get(), tracker_.request(url("/echo")));
  ASSERT_TRUE(tracker_.wait_for(1));
  EXPECT_EQ(released.load(), -1);
  EXPECT_TRUE(log.contains("looper cannot be released from its own thread"));
  EXPECT_EQ(httppoollooper_running(looper_.get()), 1);

  tracker_.onComplete = nullptr;
  httppool_add(pool_.get(), tracker_.request(url("/echo")));
  ASSERT_TRUE(tracker_.wait_for(2));
  EXPECT_EQ(httppoollooper_release(looper_.release()), 0);  // stops the thread, then frees
  EXPECT_EQ(httppool_empty(pool_.get()), 1);
}

// Raises the soft descriptor limit for the test and puts it back afterwards.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t wanted) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit raised = saved_;
    if (raised.rlim_cur < wanted) raised.rlim_cur = std::min<rlim_t>(wanted, raised.rlim_max);
    ok_ = setrlimit(RLIMIT_NOFILE, &raised) == 0 && raised.rlim_cur >= wanted;
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  bool ok_ = false;
};

// With 1100 descriptors already open every socket lies above FD_SETSIZE; transfers and
// wake-ups must still work.
TEST(LooperDescriptors, TransfersAboveFdSetSize) {
  Nginx nginx;
  GLINTO_REQUIRE_SERVER(nginx);
  trust(nginx.ca_file());
  ASSERT_TRUE(nginx.put_file("small.bin", std::string(2048, 'x')));
  DescriptorLimit limit(4096);
  if (!limit.ok()) GTEST_SKIP() << "cannot raise the descriptor limit";
  std::vector<int> held;
  for (int i = 0; i < 1100; ++i) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    held.push_back(fd);
  }

  Pool pool = make_pool();
  Looper looper(httppoollooper_create());  // its pipe lies above 1024 as well
  httppoollooper_addPool(looper.get(), pool.get());
  ASSERT_EQ(httppoollooper_start(looper.get()), 0);
  Tracker tracker;
  std::atomic<long> lowestSocket{1 << 30};
  tracker.onComplete = [&](httprequest *r) {
    curl_socket_t s = CURL_SOCKET_BAD;
    curl_easy_getinfo(tidewire::request_easy(r), CURLINFO_ACTIVESOCKET, &s);
    if (s != CURL_SOCKET_BAD && s < lowestSocket) lowestSocket = s;
  };
  for (int i = 0; i < 30; ++i) {
    httppool_add(pool.get(), tracker.request(nginx.https_url("/small.bin")));
    if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(100));  // idle waits between
  }
  ASSERT_TRUE(tracker.wait_for(30));
  ASSERT_EQ(httppoollooper_softstop(looper.get()), 0);
  for (const Completion &c : tracker.completions()) {
    EXPECT_EQ(c.code, 200);
    EXPECT_EQ(c.length, 2048);
  }
  EXPECT_GT(lowestSocket.load(), 1024);
  pool.reset();
  looper.reset();
  for (int fd : held) ::close(fd);
}

}  // namespace
