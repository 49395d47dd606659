// The cacher's events as the pool sends them, on real requests and files: what each one
// leaves in tmp/ and cache/.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <thread>

#include "common/threads.h"
#include "imagecache/disk_fixture.h"

namespace glinto::test::disk {
namespace {

size_t open_descriptors() { return list_dir("/proc/self/fd").size(); }

class DiskCacheEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    use_plenty_of_room();
    cache_.reset(staticimagediskcache_create(dir_.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
    self_ = staticimagediskcache_cacher(cache_.get());
  }
  void TearDown() override {
    for (httprequest *request : requests_) httprequest_release(request);
    cache_.reset();
    imagecache::diskcache_clear_test_hooks();
  }
  httprequest *request(const std::string &url) {
    requests_.push_back(httprequest_create(url.c_str()));
    return requests_.back();
  }
  void notify(httprequest *r, int32_t event, const std::string &bytes = {}) {
    self_->notify(self_, r, event, bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  std::string tmp_file(const std::string &url) { return dir_.file("tmp/" + name_of(url)); }
  // Once the disk threads have done what they were handed: the size file is written there,
  // through a descriptor of its own.
  size_t settled_descriptors() {
    imagecache::disk_settle(cache_.get());
    return open_descriptors();
  }
  imagecachestats stats() { return staticimagediskcache_telemetry(cache_.get()); }

  TempDir dir_{"glinto-disk"};
  DiskCachePtr cache_;
  cacher *self_ = nullptr;
  std::vector<httprequest *> requests_;
};

TEST_F(DiskCacheEvents, QueuedDownloadsHoldNoDescriptorUntilTheirBytesCome) {
  // A sanitizer starts a thread of its own with the program's first: let that be this one.
  std::thread([] {}).join();
  const std::vector<pid_t> threads = thread_ids();
  notify(request("http://images.example/warm-up"), CACHER_EVENT_NETWORK);  // start-up, threads
  // The scanner and the cleaner end; the disk threads stay with the cache.
  ASSERT_TRUE(wait_until([&] { return new_threads(threads).size() == imagecache::kLanes; }, std::chrono::seconds(20)))
      << "the background threads never finished with their empty directories";
  const size_t before = settled_descriptors();
  for (int i = 0; i < 200; i++) notify(request("http://images.example/" + std::to_string(i)), CACHER_EVENT_NETWORK);
  EXPECT_EQ(settled_descriptors(), before) << "two hundred requests waiting for a transfer slot";
  EXPECT_EQ(stats().word[IMAGECACHE_STAT_ENTRIES], 201u);

  httprequest *r = requests_[5];
  notify(r, CACHER_EVENT_NETWORK);  // the second event 0, when its transfer starts
  notify(r, CACHER_EVENT_BYTES, "first chunk,");
  std::string url = httprequest_geturl(r);
  EXPECT_EQ(read_file(tmp_file(url)), "first chunk,");
  notify(r, CACHER_EVENT_BYTES, "second chunk");
  EXPECT_EQ(read_file(tmp_file(url)), "first chunk,second chunk") << "tmp/NAME grows with each chunk";
  EXPECT_EQ(settled_descriptors(), before + 1);
  notify(r, CACHER_EVENT_CANCELLED);
  EXPECT_EQ(mode_of(tmp_file(url)), -1) << "a cancelled download leaves no file";
  EXPECT_EQ(mode_of(cache_file(dir_.path(), url)), -1);
  EXPECT_EQ(settled_descriptors(), before);
  imagecachestats s = stats();
  EXPECT_EQ(s.word[IMAGECACHE_STAT_CANCELLED], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_DISCARDED], 1u);
  EXPECT_EQ(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_DISCARDED), 24u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 0u);
  EXPECT_EQ(dir_.read("size"), "0");
}

TEST_F(DiskCacheEvents, OnlyTheDownloadingRequestFillsAnEntry) {
  httprequest *first = request("http://images.example/a");
  httprequest *second = request("http://images.example/a");
  notify(first, CACHER_EVENT_NETWORK);
  notify(second, CACHER_EVENT_NETWORK);  // skipped the lookup: another request downloads
  notify(second, CACHER_EVENT_BYTES, "not mine");
  notify(first, CACHER_EVENT_BYTES, "mine");
  EXPECT_EQ(read_file(tmp_file("http://images.example/a")), "mine");
  notify(second, CACHER_EVENT_CANCELLED);
  EXPECT_EQ(read_file(tmp_file("http://images.example/a")), "mine");
  EXPECT_EQ(stats().word[IMAGECACHE_STAT_CANCELLED], 0u);
}

TEST_F(DiskCacheEvents, NoStoreAndOtherMethodsAreIgnored) {
  httprequest *noStore = request("http://images.example/b");
  httprequest_setcachehints(noStore, CACHEHINT_NO_STORE);
  httprequest *post = request("http://images.example/c");
  httprequest_setMethod(post, HTTPREQUEST_METHOD_POST);
  for (httprequest *r : {noStore, post}) {
    notify(r, CACHER_EVENT_NETWORK);
    notify(r, CACHER_EVENT_BYTES, "bytes");
  }
  EXPECT_TRUE(list_dir(dir_.file("tmp")).empty());
  EXPECT_EQ(stats().word[IMAGECACHE_STAT_ENTRIES], 0u);
}

}  // namespace
}  // namespace glinto::test::disk
