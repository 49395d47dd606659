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
using glinto::test::new_threads;
using glinto::test::Nginx;
using glinto::test::SharedHttpServerTest;
using glinto::test::sleeping;
using glinto::test::sleeping_in_poll;
using glinto::test::thread_ids;
using glinto::test::wait_until;
using namespace glinto::test::pool;
using Clock = std::chrono::steady_clock;

// The thread started since before that sleeps in poll: a looper started on no work; 0 when
// none does within ten seconds.
pid_t looper_thread(const std::vector<pid_t> &before) {
  std::vector<pid_t> polling;
  wait_until([&] { return !(polling = sleeping(new_threads(before), sleeping_in_poll)).empty(); },
             std::chrono::seconds(10));
  return polling.size() == 1 ? polling[0] : 0;
}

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
#if defined(__SANITIZE_THREAD__)
  // Holding the registry lock across start is an order only this test creates, and one that
  // ThreadSanitizer reports as an inversion.
  GTEST_SKIP() << "lock order made up by the test";
#endif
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
  glinto::test::RefusedLock refused(looper->control.native());
  refused.forget();  // the mutex goes with the looper
  EXPECT_EQ(httppoollooper_release(looper), 0);
}

// The idle looper sleeps up to a minute; an added request ends that wait at once.
TEST_F(LooperTest, IdleLooperWakesForANewRequest) {
  const std::vector<pid_t> before = thread_ids();
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  const pid_t thread = looper_thread(before);
  ASSERT_NE(thread, 0) << "the looper never went to sleep";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(wait_until([&] { return sleeping_in_poll(thread); }, std::chrono::seconds(10)))
        << "the looper did not go back to sleep";
    httppool_add(pool_.get(), tracker_.request(url("/echo")));
    ASSERT_TRUE(tracker_.wait_for(i + 1, std::chrono::seconds(20)));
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
  ASSERT_TRUE(wait_until([&] { return logged_count(*server_) == 1; }, std::chrono::seconds(20)));
  auto start = Clock::now();
  ASSERT_EQ(httppoollooper_stop(looper_.get(), 1), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));
  // The answer comes while the looper is stopped, and nothing takes it in.
  ASSERT_TRUE(wait_until([&] { return answered(*server_, 0); }, std::chrono::seconds(20)));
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
  // A slower request added later to a pool the looper drives: by its completion a driven
  // late pool would have completed its own.
  httppool_add(pool_.get(), tracker_.request(url("/echo?delay=0.1&marker")));
  ASSERT_TRUE(tracker_.wait_for(1));
  EXPECT_EQ(tracker_.completions()[0].id, 1) << "the late pool's request ran first";
  EXPECT_EQ(logged_queries(*server_), (std::vector<std::string>{"delay=0.1&marker"}));
  ASSERT_EQ(httppoollooper_stop(looper_.get(), 1), 0);
  EXPECT_EQ(tracker_.completed(), 1);
  ASSERT_EQ(httppoollooper_start(looper_.get()), 0);
  ASSERT_TRUE(tracker_.wait_for(2));
  EXPECT_EQ(tracker_.completions()[1].id, 0);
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
  const std::vector<pid_t> before = thread_ids();
  ASSERT_EQ(httppoollooper_start(looper.get()), 0);
  const pid_t thread = looper_thread(before);
  ASSERT_NE(thread, 0) << "the looper never went to sleep";
  Tracker tracker;
  std::atomic<long> lowestSocket{1 << 30};
  tracker.onComplete = [&](httprequest *r) {
    curl_socket_t s = CURL_SOCKET_BAD;
    curl_easy_getinfo(glinto::http::request_easy(r), CURLINFO_ACTIVESOCKET, &s);
    if (s != CURL_SOCKET_BAD && s < lowestSocket) lowestSocket = s;
  };
  for (int i = 0; i < 30; ++i) {
    // Ten at a time, each ten once the looper sleeps again: its wake-up pipe is above 1024.
    if (i % 10 == 0) {
      ASSERT_TRUE(
          wait_until([&] { return tracker.completed() == i && sleeping_in_poll(thread); }, std::chrono::seconds(20)));
    }
    httppool_add(pool.get(), tracker.request(nginx.https_url("/small.bin")));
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
