// The memory cache as a real pool's cacher, against the loopback test server, whose
// request log shows what reached the network.
#include <gtest/gtest.h>

#include <glinto/imagecache/memorycache.h>

#include <cstring>
#include <string>

#include "common/pattern.h"
#include "common/refused_lock.h"
#include "common/servers.h"
#include "imagecache/memory_cache.h"
#include "imagecache/memory_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::pattern_bytes;
using glinto::test::SharedHttpServerTest;
using namespace glinto::test::imagecache;

class MemoryImageCache : public SharedHttpServerTest {
 protected:
  void SetUp() override {
    SharedHttpServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pool_.reset(httppool_create());
    ASSERT_NE(pool_, nullptr);
  }
  void TearDown() override { pool_.reset(); }  // before the caches it may still tell

  void use(staticimagecache *cache) { httppool_setcacher(pool_.get(), staticimagecache_cacher(cache)); }
  // Requests that reached the server for this path and query.
  static int network(const std::string &pathAndQuery) {
    JsonPtr log = server_->log();
    int n = 0;
    size_t i;
    json_t *entry;
    json_array_foreach(log.get(), i, entry) {
      const char *target = json_string_value(json_object_get(entry, "target"));
      if (target && pathAndQuery == target) n++;
    }
    return n;
  }
  int fetch(const std::string &pathAndQuery, int32_t hints = 0) {
    int id = requests_.add(pool_.get(), url(pathAndQuery), hints);
    EXPECT_TRUE(drive(pool_.get()));
    return id;
  }
  const Result &result(int id) {
    const Result *r = requests_.of(id);
    static const Result none;
    EXPECT_NE(r, nullptr) << "request " << id << " never completed";
    return r ? *r : none;
  }

  Pool pool_;
  Requests requests_;
};

TEST_F(MemoryImageCache, SecondRequestCompletesFromMemory) {
  MemoryCache cache(staticimagecache_create(1 << 20, 1, nullptr));
  use(cache.get());
  const std::string image = "/bytes?n=5000&seed=7";
  const Result first = result(fetch(image));
  const Result second = result(fetch(image));
  EXPECT_EQ(network(image), 1);
  EXPECT_EQ(first.code, 200);
  EXPECT_FALSE(first.fromCache);
  EXPECT_EQ(first.body, pattern_bytes(5000, 7));
  EXPECT_EQ(second.status, HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(second.code, 200);
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.body, first.body);

  imagecachestats s = staticimagecache_telemetry(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_NEW], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_HITS], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_STORED], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_ENTRIES], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_HISTORY], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 5000u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_LIMIT], 1u << 20);
  EXPECT_EQ(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_STORED), 5000u);
  imagecachestats zero = staticimagecache_telemetry(nullptr);
  for (uint32_t word : zero.word) EXPECT_EQ(word, 0u);
}

TEST_F(MemoryImageCache, ConcurrentRequestsShareOneDownload) {
  MemoryCache cache(staticimagecache_create(1 << 20, 1, nullptr));
  use(cache.get());
  const std::string image = "/bytes?n=70000&seed=3";
  int ids[4];
  for (int &id : ids) id = requests_.add(pool_.get(), url(image));
  ASSERT_TRUE(drive(pool_.get()));
  EXPECT_EQ(network(image), 1);
  const std::string expected = pattern_bytes(70000, 3);
  const Result &downloader = result(ids[0]);
  EXPECT_FALSE(downloader.fromCache);
  EXPECT_EQ(downloader.body, expected);
  for (int i = 1; i < 4; i++) {
    const Result &r = result(ids[i]);
    EXPECT_TRUE(r.fromCache) << i;
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, expected) << i;
    EXPECT_EQ(r.data, result(ids[1]).data) << "one record shared by every waiter";
  }
  // The downloader completes first; the waiters are served last-in first-out.
  std::vector<int> order;
  for (const Result &r : requests_.results()) order.push_back(r.id);
  EXPECT_EQ(order, (std::vector<int>{ids[0], ids[3], ids[2], ids[1]}));

  imagecachestats s = staticimagecache_telemetry(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_NEW], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_JOINED], 3u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_HITS], 3u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_STORED], 1u);
}

// In front of a memory cache: while it completes a download, the entry's record refuses
// its lock, so that the waiters cannot be handed a counted record.
struct RefusingAtCompletion {
  cacher ops{lookup, notify};
  staticimagecache *cache;

  static void lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) {
    cacher *memory = staticimagecache_cacher(reinterpret_cast<RefusingAtCompletion *>(self)->cache);
    memory->lookup(memory, request, done, context);
  }
  static void notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) {
    staticimagecache *cache = reinterpret_cast<RefusingAtCompletion *>(self)->cache;
    cacher *memory = staticimagecache_cacher(cache);
    auto *entry = static_cast<glinto::imagecache::MemoryEntry *>(cache->index.find(httprequest_geturl(request)));
    if (event != CACHER_EVENT_DONE || !entry || entry->downloader != request) {
      memory->notify(memory, request, event, bytes, length);
      return;
    }
    glinto::test::RefusedLock refused(glinto::test::mutex_of(entry->data));
    memory->notify(memory, request, event, bytes, length);
  }
};

// Refused a reference for them, the waiters look again instead of being answered with a
// record that may go before they read it, or sent to the network as if nothing were stored.
TEST_F(MemoryImageCache, WaitersLookAgainWhenTheRecordCannotBeCounted) {
  MemoryCache cache(staticimagecache_create(1 << 20, 1, nullptr));
  RefusingAtCompletion front{.cache = cache.get()};
  httppool_setcacher(pool_.get(), &front.ops);
  const std::string image = "/bytes?n=6000&seed=11";
  int downloader = requests_.add(pool_.get(), url(image));
  int waiter = requests_.add(pool_.get(), url(image));
  ASSERT_TRUE(drive(pool_.get()));
  EXPECT_FALSE(result(downloader).fromCache);
  EXPECT_TRUE(result(waiter).fromCache) << "answered from memory at its second lookup";
  EXPECT_EQ(result(waiter).body, pattern_bytes(6000, 11));
  EXPECT_EQ(network(image), 1);
  EXPECT_EQ(staticimagecache_telemetry(cache.get()).word[IMAGECACHE_STAT_JOINED], 1u);
}

TEST_F(MemoryImageCache, FailedDownloadSendsWaitersBackToRetry) {
  MemoryCache cache(staticimagecache_create(1 << 20, 1, nullptr));
  use(cache.get());
  const std::string missing = "/status/404";
  int ids[3];
  for (int &id : ids) id = requests_.add(pool_.get(), url(missing));
  ASSERT_TRUE(drive(pool_.get()));
  // Each failure hands the waiters back: the first of them downloads, the rest join it.
  EXPECT_EQ(network(missing), 3);
  for (int id : ids) {
    EXPECT_EQ(result(id).code, 404);
    EXPECT_FALSE(result(id).fromCache);
  }
  // Nothing was kept: the next lookup misses again.
  EXPECT_FALSE(result(fetch(missing)).fromCache);
  EXPECT_EQ(network(missing), 4);

  imagecachestats s = staticimagecache_telemetry(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_FAILED], 4u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_JOINED], 3u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_NEW], 4u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_ENTRIES], 0u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 0u);
}

TEST_F(MemoryImageCache, CancelledDownloadSendsWaitersBack) {
  MemoryCache cache(staticimagecache_create(1 << 20, 1, nullptr));
  use(cache.get());
  const std::string slow = "/bytes?n=4000&seed=5&delay=1";
  int first = requests_.add(pool_.get(), url(slow));
  httprequest *downloader = requests_.last();
  int second = requests_.add(pool_.get(), url(slow));
  httppool_step(pool_.get(), 0);  // looked up and started, not yet answered
  httprequest_cancel(downloader);
  ASSERT_TRUE(drive(pool_.get()));
  EXPECT_EQ(result(first).status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_EQ(result(second).code, 200);
  EXPECT_FALSE(result(second).fromCache);  // it fetched the image itself after the retry
  EXPECT_EQ(result(second).body, pattern_bytes(4000, 5));
  imagecachestats s = staticimagecache_telemetry(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_CANCELLED], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_JOINED], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_ENTRIES], 1u);
  EXPECT_TRUE(result(fetch(slow)).fromCache);
}

TEST_F(MemoryImageCache, HintsSkipLookupAndStorage) {
  MemoryCache cache(staticimagecache_create(1 << 20, 1, nullptr));
  use(cache.get());
  const std::string stored = "/bytes?n=300&seed=1", unstored = "/bytes?n=300&seed=2";
  fetch(stored);
  imagecachestats before = staticimagecache_telemetry(cache.get());

  // Bit 2: not looked up, no statistics; the download of a stored URL changes nothing.
  EXPECT_FALSE(result(fetch(stored, CACHEHINT_SKIP_LOOKUP)).fromCache);
  EXPECT_EQ(network(stored), 2);
  imagecachestats after = staticimagecache_telemetry(cache.get());
  for (int w : {IMAGECACHE_STAT_HITS, IMAGECACHE_STAT_MISSES_NEW, IMAGECACHE_STAT_STORED, IMAGECACHE_STAT_SIZE})
    EXPECT_EQ(after.word[w], before.word[w]) << "word " << w;

  // Bit 4: looked up normally, but its own download is not kept.
  EXPECT_TRUE(result(fetch(stored, CACHEHINT_NO_STORE)).fromCache);
  EXPECT_FALSE(result(fetch(unstored, CACHEHINT_NO_STORE)).fromCache);
  EXPECT_FALSE(result(fetch(unstored)).fromCache);
  EXPECT_EQ(network(unstored), 2);
  EXPECT_EQ(staticimagecache_telemetry(cache.get()).word[IMAGECACHE_STAT_STORED], 2u);
}

TEST_F(MemoryImageCache, EvictionTakesListAFirst) {
  // Room for four 1000-byte images: the fifth makes room by evicting from list A,
  // although an entry on list B is older.
  MemoryCache cache(staticimagecache_create(4500, 1, nullptr));
  use(cache.get());
  struct Image {
    std::string path;
    int32_t hints;
    bool kept;
  };
  const Image images[] = {{"/bytes?n=1000&seed=11", CACHEHINT_EVICT_FIRST, true},
                          {"/bytes?n=1000&seed=12", 0, false},
                          {"/bytes?n=1000&seed=13", CACHEHINT_EVICT_FIRST, true},
                          {"/bytes?n=1000&seed=14", CACHEHINT_EVICT_FIRST, true},
                          {"/bytes?n=1000&seed=15", 0, true}};
  for (const Image &image : images) fetch(image.path, image.hints);
  imagecachestats s = staticimagecache_telemetry(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_EVICTIONS], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_EVICTIONS_HINT1], 0u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 4000u);
  EXPECT_EQ(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_EVICTED), 1000u);
  for (const Image &image : images) {
    const Result r = result(fetch(image.path, CACHEHINT_CACHE_ONLY));
    EXPECT_EQ(r.status, image.kept ? HTTPREQUEST_STATUS_SUCCEEDED : HTTPREQUEST_STATUS_FAILED) << image.path;
    EXPECT_EQ(network(image.path), 1) << "cache-only requests never reach the network";
  }
  // The evicted key's miss is counted apart from first misses.
  EXPECT_EQ(staticimagecache_telemetry(cache.get()).word[IMAGECACHE_STAT_MISSES_EVICTED], 1u);
}

TEST_F(MemoryImageCache, NextLevelAnswersArePromoted) {
  MemoryCache back(staticimagecache_create(1 << 20, 1, nullptr));
  MemoryCache first(staticimagecache_create(1 << 20, 1, staticimagecache_cacher(back.get())));
  use(first.get());
  const std::string image = "/bytes?n=2500&seed=9";
  fetch(image);  // stored at both levels: the first forwards every event
  EXPECT_EQ(staticimagecache_telemetry(back.get()).word[IMAGECACHE_STAT_STORED], 1u);

  MemoryCache fresh(staticimagecache_create(1 << 20, 1, staticimagecache_cacher(back.get())));
  use(fresh.get());
  const Result fromBack = result(fetch(image));
  EXPECT_TRUE(fromBack.fromCache);
  EXPECT_EQ(fromBack.body, pattern_bytes(2500, 9));
  const Result fromFresh = result(fetch(image));
  EXPECT_TRUE(fromFresh.fromCache);
  EXPECT_EQ(fromFresh.data, fromBack.data) << "the promoted entry shares the next level's record";
  EXPECT_EQ(network(image), 1);
  imagecachestats s = staticimagecache_telemetry(fresh.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_NEW], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_STORED], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_HITS], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 2500u);
  EXPECT_EQ(staticimagecache_telemetry(back.get()).word[IMAGECACHE_STAT_HITS], 1u) << "the second never got there";
}

TEST_F(MemoryImageCache, ImageLargerThanTheLimitPassesThrough) {
  MemoryCache cache(staticimagecache_create(20 << 20, 1, nullptr));
  use(cache.get());
  const std::string small = "/bytes?n=1000&seed=1";
  fetch(small);
  const size_t n = 30u << 20;
  const std::string large = "/bytes?n=" + std::to_string(n) + "&seed=4";
  const Result r = result(fetch(large));
  EXPECT_EQ(r.code, 200);
  ASSERT_EQ(r.body.size(), n);
  EXPECT_TRUE(r.body == pattern_bytes(n, 4));
  imagecachestats s = staticimagecache_telemetry(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 0u) << "the large image and the small one are gone";
  EXPECT_EQ(s.word[IMAGECACHE_STAT_EVICTIONS], 2u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_ENTRIES], 0u);
  // The cache goes on working.
  fetch(small);
  EXPECT_TRUE(result(fetch(small)).fromCache);
  EXPECT_EQ(network(small), 2);
}

// A next level that answers from one record of its own, whose lock is refused while the
// level above promotes the answer.
struct RefusingLevel {
  cacher ops{lookup, nullptr};
  glinto::Ref<cachedata> data = glinto::Ref<cachedata>::retain_fresh(cachedata_create());
  int lookups = 0;

  static void lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) {
    auto *level = reinterpret_cast<RefusingLevel *>(self);
    level->lookups++;
    httprequest_setcacheresponsedata(request, level->data.get());
    glinto::test::RefusedLock refused(glinto::test::mutex_of(level->data.get()));
    done(request, 0, context);
  }
};

void count_done(httprequest *, int32_t, void *calls) { ++*static_cast<int *>(calls); }

// Without a reference of its own a promoted entry would outlive the record it points at
// (or point at nothing): refused the retain, the memory cache stores nothing.
TEST(MemoryImageCachePromotion, RefusedRetainStoresNothing) {
  RefusingLevel next;
  ASSERT_TRUE(next.data);
  next.data->data = Nmem_strdup("image");
  next.data->length = 5;
  MemoryCache cache(staticimagecache_create(1 << 20, 1, &next.ops));
  cacher *self = staticimagecache_cacher(cache.get());
  for (int round = 1; round <= 2; round++) {
    glinto::Owned<&httprequest_release> request(httprequest_create("https://images.example/1.jpg"));
    int calls = 0;
    self->lookup(self, request.get(), count_done, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(httprequest_fromcache(request.get()), 1) << "the next level's answer still reaches the request";
    EXPECT_EQ(next.lookups, round) << "nothing was kept to answer from memory";
  }
  EXPECT_EQ(staticimagecache_telemetry(cache.get()).word[IMAGECACHE_STAT_STORED], 0u);
  EXPECT_EQ(next.data->object.refcount, 1u);
}

}  // namespace
