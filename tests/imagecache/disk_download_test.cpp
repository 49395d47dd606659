// Downloads through a photo pool whose cacher is the disk cache, against the local photo
// service's image host: what is stored, in which files and modes, and what is served.
#include <gtest/gtest.h>

#include <glinto/http/settings.h>

#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "imagecache/disk_fixture.h"

namespace glinto::test::disk {
namespace {

using namespace std::chrono_literals;

class DiskCacheDownload : public DiskServiceTest {
 protected:
  // Asks for seven images because the tests index urls_[0] to urls_[6]; a shorter search result
  // fails each test in SetUp instead of reading past the end here.
  static void SetUpTestSuite() { start_service({{&urls_, 7, "m"}}); }

  // With the default purge of 0 the files stay when the cache goes away; the eviction test passes
  // 1 to its own cache to see them deleted.
  DiskCachePtr make_cache(uint32_t limit = 100 * MiB, int32_t purge = 0) {
    return DiskCachePtr(staticimagediskcache_create(dir_.path().c_str(), limit, 0, purge, 1, nullptr));
  }
  // Counts the requests for the URL logged after `since`, so callers take last_seq() just before
  // the step they measure. A log that cannot be read gives -1, which matches no expected count.
  int hits(int64_t since, const std::string &url) { return network_hits(*service_, since, url); }
  imagecachestats stats(staticimagediskcache *cache) { return staticimagediskcache_telemetry(cache); }

  // Static because the service is started once per suite, and start_service keeps a pointer to
  // this vector to fill it and to check its size before each test.
  static inline std::vector<std::string> urls_;
};

TEST_F(DiskCacheDownload, StoresFilesWithModesAndSizeThenServesThem) {
  DiskCachePtr cache = make_cache();
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  Result plain = pool.get(urls_[0]);
  Result evictFirst = pool.get(urls_[1], CACHEHINT_EVICT_FIRST);
  for (const Result &r : {plain, evictFirst}) {
    EXPECT_EQ(r.status, HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(r.code, 200);
    EXPECT_FALSE(r.fromCache);
    // Guards the comparisons below: with empty or tiny bodies, equal files and sums would prove
    // little.
    EXPECT_GT(r.body.size(), 1000u);
  }
  std::string file0 = cache_file(dir_.path(), urls_[0]), file1 = cache_file(dir_.path(), urls_[1]);
  EXPECT_EQ(read_file(file0), plain.body);
  EXPECT_EQ(read_file(file1), evictFirst.body);
  EXPECT_EQ(mode_of(file0), 0600);
  EXPECT_EQ(mode_of(file1), 0610) << "the group-execute bit carries hint 1";
  // getxattr does not terminate what it copies. The zeroed array and the one byte held back from
  // the call leave a terminator, so the value can be compared as a string.
  char recorded[16] = {};
  EXPECT_GT(::getxattr(file0.c_str(), imagecache::kLengthAttribute, recorded, sizeof recorded - 1), 0);
  EXPECT_EQ(recorded, std::to_string(plain.body.size())) << "the stored length goes with the file";
  EXPECT_TRUE(list_dir(dir_.file("tmp")).empty());
  size_t total = plain.body.size() + evictFirst.body.size();
  // The file holds the sum of the body sizes in decimal. It can be read at once because get()
  // waits for the disk thread before it returns.
  EXPECT_EQ(dir_.read("size"), std::to_string(total));
  imagecachestats s = stats(cache.get());
  EXPECT_EQ(s.word[IMAGECACHE_STAT_STORED], 2u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_ENTRIES], 2u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], total);
  EXPECT_EQ(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_STORED), total);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_NEW], 2u);

  // Taken after both downloads, so that only requests caused by the second round are counted.
  int64_t mark = service_->last_seq();
  std::vector<Result> again = pool.get({urls_[0], urls_[1]});
  EXPECT_EQ(again[0].body, plain.body);
  EXPECT_EQ(again[1].body, evictFirst.body);
  for (const Result &r : again) {
    EXPECT_EQ(r.status, HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(r.code, 200);
    EXPECT_TRUE(r.fromCache);
  }
  EXPECT_EQ(hits(mark, urls_[0]) + hits(mark, urls_[1]), 0) << "hits never reach the network";
  EXPECT_EQ(mode_of(file1), 0600) << "a hit without hint 1 clears it";
  EXPECT_EQ(stats(cache.get()).word[IMAGECACHE_STAT_HITS], 2u);
}

TEST_F(DiskCacheDownload, ConcurrentRequestsShareOneDownload) {
  DiskCachePtr cache = make_cache();
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  int64_t mark = service_->last_seq();
  // One call puts all three requests in the pool before the first step, so they compete for the
  // same entry.
  std::vector<Result> results = pool.get({urls_[2], urls_[2], urls_[2]});
  EXPECT_EQ(hits(mark, urls_[2]), 1);
  for (const Result &r : results) {
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, results[0].body);
  }
  // Which request downloads, and whether the others join it or read what it stored, is
  // up to when the disk thread answers each of them.
  EXPECT_EQ(std::count_if(results.begin(), results.end(), [](const Result &r) { return r.fromCache; }), 2)
      << "the others were answered by the cache";
  // Holds for either timing: a request that joined the download and one that read the stored file
  // both count as a hit.
  EXPECT_EQ(stats(cache.get()).word[IMAGECACHE_STAT_HITS], 2u);
  EXPECT_EQ(read_file(cache_file(dir_.path(), urls_[2])), results[0].body);
}

// A lookup whose file the disk thread found absent comes back for that answer only after
// another request for the image has downloaded and stored it: it is served what was stored.
TEST_F(DiskCacheDownload, AnAbsentAnswerOvertakenByADownloadFindsTheStoredImage) {
  // The scanner is held back, so that lookups read the disk on the cache's own thread.
  ASSERT_TRUE(dir_.write("cache/.keep", ""));
  // Replaces the hooks from SetUp, which set no backoff, and comes before make_cache() so that the
  // cache starts under them. A minute is well beyond the ten seconds each offer below may wait.
  use_plenty_of_room(60s);
  struct Answer {
    std::atomic<int> calls{0};
    std::atomic<int32_t> retry{-1};
  } answer;  // outlives the cache, whose disk thread may answer late
  DiskCachePtr cache = make_cache();
  cacher *self = staticimagediskcache_cacher(cache.get());
  // Hands the request straight to the cacher, without a pool, and waits for the answer. It returns
  // 0 when the request was served, 1 when it was sent back, and -1 when no answer came within ten
  // seconds.
  auto offer = [&](httprequest *request) {
    answer.calls = 0;
    answer.retry = -1;
    self->lookup(
        self, request,
        [](httprequest *, int32_t retry, void *context) {
          // The retry value is stored before the count goes up, because the waiting thread reads
          // it as soon as it sees a call.
          static_cast<Answer *>(context)->retry = retry;
          static_cast<Answer *>(context)->calls++;
        },
        &answer);
    EXPECT_TRUE(wait_until([&] { return answer.calls > 0; }, 10s));
    return answer.retry.load();
  };
  Owned<&httprequest_release> early(httprequest_create(urls_[6].c_str()));
  ASSERT_EQ(offer(early.get()), 1) << "the disk thread looked for the file and sends the request back";

  int64_t mark = service_->last_seq();
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  Result stored = pool.get(urls_[6]);
  ASSERT_EQ(stored.code, 200);
  ASSERT_FALSE(stored.fromCache);

  int32_t retry = 1;
  // The request may be sent back again before it is served, so it gets up to three offers; a 0 or
  // a missing answer ends the loop early.
  for (int round = 0; round < 3 && retry == 1; round++) retry = offer(early.get());
  EXPECT_EQ(retry, 0);
  EXPECT_EQ(httprequest_status(early.get()), HTTPREQUEST_STATUS_SUCCEEDED) << "a hit, not a second download";
  int32_t length = 0;
  const char *body = httprequest_getcontent(early.get(), &length);
  EXPECT_EQ(std::string(body ? body : "", body ? static_cast<size_t>(length) : 0), stored.body);
  // The one request is the pool's own download; the offers of the early request added none.
  EXPECT_EQ(hits(mark, urls_[6]), 1);
}

TEST_F(DiskCacheDownload, FailedDownloadsStoreNothingAndSendWaitersBack) {
  // Everything from the last underscore is replaced: a name like 12_ab_m.jpg becomes 12_ab_q.png,
  // with the photo's id and secret kept.
  std::string missing = urls_[3].substr(0, urls_[3].rfind('_')) + "_q.png";  // no such image
  DiskCachePtr cache = make_cache();
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  int64_t mark = service_->last_seq();
  std::vector<Result> results = pool.get({missing, missing});
  for (const Result &r : results) {
    // The exchange itself completed, so the status is a success and only the code tells that there
    // is no image. The cache has to judge by the code as well.
    EXPECT_EQ(r.status, HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(r.code, 404);
    EXPECT_FALSE(r.fromCache);
  }
  EXPECT_EQ(hits(mark, missing), 2) << "the waiter was sent back and fetched for itself";
  EXPECT_TRUE(list_dir(dir_.file("cache")).empty());
  EXPECT_TRUE(list_dir(dir_.file("tmp")).empty());
  EXPECT_EQ(stats(cache.get()).word[IMAGECACHE_STAT_FAILED], 2u);
  EXPECT_EQ(dir_.read("size"), "0");
  pool.get(missing);
  // Counted from the same mark as above: two requests from the pair and one from this get.
  EXPECT_EQ(hits(mark, missing), 3) << "the next lookup misses again";

  // A transfer cut short is a failure too, whatever the service meant to send.
  ASSERT_TRUE(arm_image_fault(*service_, urls_[3], "truncate", 0, 500));
  // The fault is armed for a single request, so it is this transfer that ends after 500 bytes.
  Result cut = pool.get(urls_[3]);
  EXPECT_EQ(cut.status, HTTPREQUEST_STATUS_FAILED);
  EXPECT_TRUE(list_dir(dir_.file("cache")).empty());
  EXPECT_TRUE(list_dir(dir_.file("tmp")).empty());
}

TEST_F(DiskCacheDownload, FilesChangedBehindTheCachesBackAreRefetched) {
  // Each change gives the file another length: half of it, 14 bytes more, or none at all. A change
  // that kept the length is not covered here.
  struct Case {
    const char *name;
    std::function<std::string(const std::string &)> change;
  } cases[] = {
      {"shortened", [](const std::string &bytes) { return bytes.substr(0, bytes.size() / 2); }},
      {"grown", [](const std::string &bytes) { return bytes + "trailing bytes"; }},
      {"emptied", [](const std::string &) { return std::string(); }},
  };
  DiskCachePtr cache = make_cache();
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string url = urls_[4];
    Result first = pool.get(url);
    std::string file = cache_file(dir_.path(), url);
    ASSERT_EQ(read_file(file), first.body);
    ASSERT_TRUE(write_file(file, c.change(first.body)));

    int64_t mark = service_->last_seq();
    // Taken after the first download and the change to the file, so that the differences below
    // come from the one refetch.
    imagecachestats before = stats(cache.get());
    Result again = pool.get(url);
    EXPECT_FALSE(again.fromCache) << "a changed file is never served";
    EXPECT_EQ(again.code, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(hits(mark, url), 1);
    EXPECT_EQ(read_file(file), first.body) << "the refetched image is stored again";
    imagecachestats after = stats(cache.get());
    EXPECT_EQ(after.word[IMAGECACHE_STAT_DISCARDED], before.word[IMAGECACHE_STAT_DISCARDED] + 1);
    EXPECT_EQ(after.word[IMAGECACHE_STAT_SIZE], before.word[IMAGECACHE_STAT_SIZE])
        << "the discarded bytes leave the size, the refetched ones come back";
    EXPECT_TRUE(pool.get(url).fromCache);
    // Discard the entry for the next case: its file goes at the next lookup.
    ASSERT_TRUE(write_file(file, ""));
    // This lookup finds the emptied file, drops the entry and downloads again, outside the counted
    // span. The next case therefore starts from a whole stored image.
    pool.get(url);
  }
}

TEST_F(DiskCacheDownload, HintsSkipLookupAndDoNotStore) {
  DiskCachePtr cache = make_cache();
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  Result noStore = pool.get(urls_[5], CACHEHINT_NO_STORE);
  EXPECT_EQ(noStore.code, 200);
  EXPECT_TRUE(list_dir(dir_.file("cache")).empty()) << "hint 4 stores nothing";

  // Stores the image, which the first request left out. Without it the skipped lookup would have
  // no entry to pass over.
  pool.get(urls_[5]);
  int64_t mark = service_->last_seq();
  Result skip = pool.get(urls_[5], CACHEHINT_SKIP_LOOKUP);
  EXPECT_FALSE(skip.fromCache);
  EXPECT_EQ(hits(mark, urls_[5]), 1) << "hint 2 goes to the network";
  // Works only because the image is stored by now; the body shows that the cached copy equals what
  // the network sent.
  Result cacheOnly = pool.get(urls_[5], CACHEHINT_CACHE_ONLY);
  EXPECT_TRUE(cacheOnly.fromCache);
  EXPECT_EQ(cacheOnly.body, skip.body);
}

TEST_F(DiskCacheDownload, EvictionAndPurgeDeleteFiles) {
  std::vector<Result> sizes;
  {
    // This cache only serves to learn the body sizes. It keeps its files in dir_, so the cache
    // under test gets a directory of its own and starts empty.
    DiskCachePtr probe = make_cache();
    PhotoPool pool(staticimagediskcache_cacher(probe.get()));
    sizes = pool.get({urls_[0], urls_[1], urls_[2]});
  }
  TempDir fresh("glinto-disk");
  size_t s0 = sizes[0].body.size(), s1 = sizes[1].body.size(), s2 = sizes[2].body.size();
  // Room for any two of the images: the third evicts the oldest.
  auto limit = static_cast<uint32_t>(std::max(s0 + s1, s1 + s2) + 10);
  DiskCachePtr cache(staticimagediskcache_create(fresh.path().c_str(), limit, 0, 1, 1, nullptr));
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  // Three separate calls fix the order of storing; in a single call the downloads could finish in
  // any order and the oldest image would not be known.
  pool.get(urls_[0]);
  pool.get(urls_[1]);
  pool.get(urls_[2]);
  EXPECT_EQ(mode_of(cache_file(fresh.path(), urls_[0])), -1) << "the evicted image's file is deleted";
  EXPECT_NE(mode_of(cache_file(fresh.path(), urls_[1])), -1);
  EXPECT_NE(mode_of(cache_file(fresh.path(), urls_[2])), -1);
  imagecachestats s = stats(cache.get());
  EXPECT_GE(s.word[IMAGECACHE_STAT_EVICTIONS], 1u);
  // The size file has to follow evictions too, not only additions.
  EXPECT_EQ(fresh.read("size"), std::to_string(s.word[IMAGECACHE_STAT_SIZE]));

  cache.reset();  // purge set: every file goes
  EXPECT_TRUE(list_dir(fresh.file("cache")).empty());
  EXPECT_EQ(fresh.read("size"), "0");
}

}  // namespace
}  // namespace glinto::test::disk
