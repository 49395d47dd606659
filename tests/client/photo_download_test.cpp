// Photo downloads through the environment's photo pool against the local photo service's
// image host, with the photo cache in front: what reached the network is read from the
// service's request log.
#include <glinto/glinto.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/client_fixture.h"
#include "common/wait.h"
#include "support/owned.h"

namespace glinto::test {
namespace {

using PhotoPtr = glinto::Owned<&glintoPhoto_release>;

// What a photo request's user callback saw.
struct Fetched {
  int32_t status = -1, code = -1;
  bool fromCache = false;
  bool jsonNull = false;
  std::string body;
};

class Fetches {
 public:
  static int32_t callback(glintoEnv *, httprequest *request, json_t *json, void *userData) {
    auto *self = static_cast<Fetches *>(userData);
    Fetched f;
    f.status = httprequest_status(request);
    f.code = httprequest_getcode(request);
    f.fromCache = httprequest_fromcache(request) != 0;
    f.jsonNull = json == nullptr;
    int32_t length = 0;
    if (const char *body = httprequest_getcontent(request, &length)) f.body.assign(body, static_cast<size_t>(length));
    std::lock_guard lock(self->mutex_);
    self->done_.push_back(std::move(f));
    return 0;
  }
  size_t count() const {
    std::lock_guard lock(mutex_);
    return done_.size();
  }
  std::vector<Fetched> all() const {
    std::lock_guard lock(mutex_);
    return done_;
  }
  Fetched last() const {
    std::lock_guard lock(mutex_);
    return done_.empty() ? Fetched{} : done_.back();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Fetched> done_;
};

// The path of an absolute URL ("https://host:port/a/b?q" gives "/a/b").
std::string path_of(const std::string &url) {
  size_t scheme = url.find("://");
  size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash == std::string::npos) return "/";
  return url.substr(slash, url.find('?', slash) - slash);
}

bool is_jpeg(const std::string &body) { return body.size() > 4 && body.compare(0, 2, "\xFF\xD8") == 0; }

class PhotoDownload : public ::testing::TestWithParam<Drive> {
 protected:
  static void SetUpTestSuite() {
    service_ = std::make_unique<PhotoService>();
    if (service_->ok()) load_photos();
  }
  static void TearDownTestSuite() {
    photos_.clear();
    service_.reset();
  }
  // A few photos of the service's dataset, as a search reply gives them.
  static void load_photos() {
    Env env(Drive::stepped);
    env.point_at(*service_);
    env.set_application(service_->consumer().key, service_->consumer().secret);
    ParamsPtr params = make_params({{"per_page", "8"}});
    Recorder recorder;
    glintoEnv_apiCall(env.get(), "glinto.photos.search", params.get(), Recorder::callback, &recorder);
    ASSERT_TRUE(env.run_until([&] { return recorder.count() == 1; }));
    Completion reply = recorder.at(0);
    ASSERT_TRUE(reply.json) << reply.body;
    glintoPhotoList *list = glintoParsePhotoList(reply.json.get());
    for (int32_t i = 0; i < glintoPhotoList_length(list); i++)
      photos_.emplace_back(glintoPhoto_retain(glintoPhotoList_get(list, i)));
    glintoPhotoList_release(list);
    ASSERT_GE(photos_.size(), 4u);
    ASSERT_EQ(glintoPhoto_setStaticHost(service_->url("static").c_str()), 0);
  }

  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*service_);
    ASSERT_GE(photos_.size(), 4u);
    env_ = std::make_unique<Env>(GetParam());
    env_->point_at(*service_);
  }
  void TearDown() override { env_.reset(); }

  glintoEnv *env() const { return env_->get(); }
  static const glintoPhoto *photo(size_t i) { return photos_.at(i).get(); }
  static std::string url_of(const glintoPhoto *p, int32_t size) {
    char *url = glintoPhoto_url(p, size);
    std::string text = url ? url : "";
    Nmem_free(url);
    return text;
  }
  // Requests for this URL's path that reached the service since the test began.
  int network(const std::string &url) const {
    JsonPtr log = service_->requests(since_, path_of(url));
    int n = 0;
    size_t i;
    json_t *entry;
    json_array_foreach(log.get(), i, entry) {
      const char *path = json_string_value(json_object_get(entry, "path"));
      if (path && path_of(url) == path) n++;
    }
    return n;
  }
  Fetched get(const glintoPhoto *p, int32_t size, int32_t hints = 0) {
    size_t before = fetches_.count();
    EXPECT_NE(glintoEnv_getPhoto(env(), p, size, hints, -1, Fetches::callback, &fetches_), nullptr);
    EXPECT_TRUE(env_->run_until([&] { return fetches_.count() > before; }));
    return fetches_.last();
  }
  void SetUpSince() { since_ = service_->last_seq(); }

  static std::unique_ptr<PhotoService> service_;
  static std::vector<PhotoPtr> photos_;
  std::unique_ptr<Env> env_;
  Fetches fetches_;
  int64_t since_ = 0;
};
std::unique_ptr<PhotoService> PhotoDownload::service_;
std::vector<PhotoPtr> PhotoDownload::photos_;

TEST_P(PhotoDownload, SecondRequestComesFromMemory) {
  SetUpSince();
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), -1, -1, 0, nullptr), 0);
  ASSERT_NE(glintoEnv_getPhotoMemCache(env()), nullptr);
  EXPECT_EQ(glintoEnv_getPhotoDiskCache(env()), nullptr);
  EXPECT_EQ(staticimagecache_telemetry(glintoEnv_getPhotoMemCache(env())).word[IMAGECACHE_STAT_LIMIT], 20971520u);

  const Fetched first = get(photo(0), 500);
  EXPECT_EQ(first.code, 200);
  EXPECT_FALSE(first.fromCache);
  EXPECT_TRUE(first.jsonNull);
  EXPECT_TRUE(is_jpeg(first.body));
  const Fetched second = get(photo(0), 500);
  EXPECT_EQ(second.status, HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(second.code, 200);
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.body, first.body);
  EXPECT_EQ(network(url_of(photo(0), 500)), 1);

  // Another size is another image; cache only misses without traffic.
  const Fetched missed = get(photo(0), 100, CACHEHINT_CACHE_ONLY);
  EXPECT_EQ(missed.status, HTTPREQUEST_STATUS_FAILED);
  EXPECT_EQ(network(url_of(photo(0), 100)), 0);
}

TEST_P(PhotoDownload, TagsGroupRequestsForCancellation) {
  SetUpSince();
  httprequest *untagged = glintoEnv_getPhoto(env(), photo(1), 240, 0, -1, Fetches::callback, &fetches_);
  ASSERT_NE(untagged, nullptr);
  if (GetParam() == Drive::stepped) {
    EXPECT_EQ(httprequest_gettag(untagged), -1);  // not completed before a step
  }
  // A slow answer keeps the tagged request in the pool until it is cancelled.
  const std::string slow = url_of(photo(2), 240) + "?_fault=delay:3000";
  httprequest *tagged = glintoEnv_getPhotoByUrl(env(), slow.c_str(), 0, 5, Fetches::callback, &fetches_);
  ASSERT_NE(tagged, nullptr);
  if (GetParam() == Drive::stepped) {
    EXPECT_EQ(httprequest_gettag(tagged), 5);
  }
  EXPECT_EQ(httppool_canceltag(glintoEnv_getPhotoPool(env()), 5), 1);
  ASSERT_TRUE(env_->run_until([&] { return fetches_.count() == 2; }));
  std::vector<int32_t> statuses;
  for (const Fetched &f : fetches_.all()) statuses.push_back(f.status);
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(statuses, (std::vector<int32_t>{HTTPREQUEST_STATUS_SUCCEEDED, HTTPREQUEST_STATUS_CANCELLED}));
  if (GetParam() == Drive::stepped) {
    EXPECT_EQ(network(slow), 0) << "dropped before it started";
  }
  EXPECT_EQ(network(url_of(photo(1), 240)), 1);
}

TEST_P(PhotoDownload, DownloadsIntoAChannel) {
  const std::string url = url_of(photo(3), 320);
  // Missing arguments: nothing is queued.
  TempDir dir("glinto-download");
  int fd = ::open(dir.file("image").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  Nchannel *channel = NchannelInitFd(fd, 1);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(glintoEnv_downloadFromUrl(env(), url.c_str(), nullptr, 1, -1, Fetches::callback, &fetches_), nullptr);
  EXPECT_EQ(glintoEnv_downloadFromUrl(env(), nullptr, channel, 1, -1, Fetches::callback, &fetches_), nullptr);
  EXPECT_EQ(glintoEnv_downloadFromUrl(nullptr, url.c_str(), channel, 1, -1, Fetches::callback, &fetches_), nullptr);
  EXPECT_EQ(glintoEnv_getPhotoByUrl(env(), nullptr, 0, -1, Fetches::callback, &fetches_), nullptr);
  EXPECT_EQ(glintoEnv_getPhoto(env(), nullptr, 500, 0, -1, Fetches::callback, &fetches_), nullptr);
  EXPECT_EQ(httppool_empty(glintoEnv_getPhotoPool(env())), 1);

  ASSERT_NE(glintoEnv_downloadFromUrl(env(), url.c_str(), channel, 1, -1, Fetches::callback, &fetches_), nullptr);
  ASSERT_TRUE(env_->run_until([&] { return fetches_.count() == 1; }));
  const Fetched done = fetches_.last();
  EXPECT_EQ(done.code, 200);
  EXPECT_TRUE(done.body.empty()) << "the body went into the channel";
  // The channel was released with the request; the descriptor stays ours.
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  std::string written(static_cast<size_t>(st.st_size), '\0');
  ASSERT_EQ(::pread(fd, written.data(), written.size(), 0), static_cast<ssize_t>(written.size()));
  ::close(fd);
  ASSERT_NE(glintoEnv_getPhotoByUrl(env(), url.c_str(), 0, -1, Fetches::callback, &fetches_), nullptr);
  ASSERT_TRUE(env_->run_until([&] { return fetches_.count() == 2; }));
  EXPECT_TRUE(is_jpeg(written));
  EXPECT_EQ(written, fetches_.last().body);
}

// A writable channel that counts how often it is released (on whichever thread drives it).
Nchannel *counted_channel(std::atomic<int> *releases) {
  auto write = [](Nchannel *, const void *, int32_t count) -> int32_t { return count; };
  auto close = [](Nchannel *c) -> int32_t {
    ++*static_cast<std::atomic<int> *>(NchannelGetEngine(c));
    return 0;
  };
  return NchannelInitGeneric("counted", releases, nullptr, write, nullptr, close);
}

// One rule for a channel handed over as owned: a returned request releases it once, after
// the user callback; a null result leaves it with the caller, whichever step failed.
TEST_P(PhotoDownload, AnOwnedChannelIsReleasedOnceWhateverHappens) {
  const std::string url = url_of(photo(3), 320);
  struct Failure {
    const char *step;
    glintoEnv *env;
    const char *url;
  };
  for (const Failure &f : {Failure{"no environment", nullptr, url.c_str()}, Failure{"no URL", env(), nullptr},
                           Failure{"no request for an empty URL", env(), ""}}) {
    std::atomic<int> releases = 0;
    Nchannel *channel = counted_channel(&releases);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(glintoEnv_downloadFromUrl(f.env, f.url, channel, 1, -1, Fetches::callback, &fetches_), nullptr) << f.step;
    EXPECT_EQ(releases.load(), 0) << f.step;
    NchannelRelease(channel);
    EXPECT_EQ(releases.load(), 1) << f.step;
  }

  // A queue that refuses: a call completing while its environment is released tries to
  // start a download, which the closing environment turns down.
  struct Attempt {
    std::string url;
    std::atomic<int> releases = 0;
    int started = -1;  // 1 when a request came back
    int releasesAfterRefusal = -1;
  } attempt{url};
  auto during_release = [](glintoEnv *environment, httprequest *, json_t *, void *data) -> int32_t {
    auto *a = static_cast<Attempt *>(data);
    Nchannel *channel = counted_channel(&a->releases);
    a->started = glintoEnv_downloadFromUrl(environment, a->url.c_str(), channel, 1, -1, nullptr, nullptr) ? 1 : 0;
    a->releasesAfterRefusal = a->releases;
    if (!a->started) NchannelRelease(channel);
    return 0;
  };
  // Slow, so that it is still in flight when the environment goes.
  ParamsPtr slow = make_params({{"_fault", "delay:5000"}});
  ASSERT_NE(glintoEnv_apiCall(env(), "glinto.test.slow", slow.get(), during_release, &attempt), nullptr);
  env_->release();
  EXPECT_EQ(attempt.started, 0);
  EXPECT_EQ(attempt.releasesAfterRefusal, 0) << "released by the refused download";
  EXPECT_EQ(attempt.releases.load(), 1);

  // Started: released once, after the callback.
  env_ = std::make_unique<Env>(GetParam());
  env_->point_at(*service_);
  std::atomic<int> releases = 0;
  struct Seen {
    std::atomic<int> *releases;
    int atCallback = -1;
  } seen{&releases};
  auto done = [](glintoEnv *, httprequest *, json_t *, void *data) -> int32_t {
    auto *s = static_cast<Seen *>(data);
    s->atCallback = *s->releases;
    return 0;
  };
  Nchannel *channel = counted_channel(&releases);
  ASSERT_NE(glintoEnv_downloadFromUrl(env(), url.c_str(), channel, 1, -1, done, &seen), nullptr);
  ASSERT_TRUE(env_->run_until([&] { return releases == 1; }));
  EXPECT_EQ(seen.atCallback, 0);
}

TEST_P(PhotoDownload, DiskCacheServesANewEnvironment) {
  SetUpSince();
  TempDir dir("glinto-photocache");
  EXPECT_EQ(glintoEnv_enablePhotoCache(nullptr, -1, -1, 0, dir.path().c_str()), 0);
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), -1, -1, 0, dir.path().c_str()), 0);
  ASSERT_NE(glintoEnv_getPhotoMemCache(env()), nullptr);
  ASSERT_NE(glintoEnv_getPhotoDiskCache(env()), nullptr);
  const Fetched first = get(photo(1), 500);
  ASSERT_EQ(first.code, 200);
  // The disk cache's own thread syncs the image and then moves it into cache/.
  auto files = [&] {
    size_t n = 0;
    for (const auto &f : std::filesystem::directory_iterator(dir.file("cache"))) n += f.is_regular_file() ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(glinto::test::wait_until([&] { return files() == 1; }, std::chrono::seconds(20))) << files();

  // Without a path: a memory cache alone.
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), 1 << 20, -1, 0, nullptr), 0);
  EXPECT_NE(glintoEnv_getPhotoMemCache(env()), nullptr);
  EXPECT_EQ(glintoEnv_getPhotoDiskCache(env()), nullptr);

  env_ = std::make_unique<Env>(GetParam());
  env_->point_at(*service_);
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), -1, -1, 0, dir.path().c_str()), 0);
  const Fetched fromDisk = get(photo(1), 500);
  EXPECT_TRUE(fromDisk.fromCache);
  EXPECT_EQ(fromDisk.body, first.body);
  EXPECT_EQ(network(url_of(photo(1), 500)), 1);
}

// Replacing the caches while photo requests are being looked up and downloaded: every
// request completes once with the right image, and the new caches take over.
TEST_P(PhotoDownload, CachesReplacedWhileDownloading) {
  TempDir dir("glinto-photocache");
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), -1, -1, 0, dir.path().c_str()), 0);
  std::vector<std::string> urls;
  for (size_t i = 0; i < 4; i++) {
    // Slow answers keep downloads and their waiters in flight while the caches change.
    urls.push_back(url_of(photo(i), 240) + "?_fault=delay:150");
    urls.push_back(url_of(photo(i), 100) + "?_fault=stall:100");
  }
  std::map<std::string, std::string> expected;
  const int rounds = 3;
  size_t queued = 0;
  for (int round = 0; round < rounds; round++) {
    for (const std::string &url : urls)
      for (int copy = 0; copy < 2; copy++) {
        ASSERT_NE(glintoEnv_getPhotoByUrl(env(), url.c_str(), copy ? CACHEHINT_EVICT_FIRST : 0, -1, Fetches::callback,
                                          &fetches_),
                  nullptr);
        queued++;
      }
    for (int swap = 0; swap < 4; swap++) {
      if (GetParam() == Drive::stepped) glintoEnv_step(env(), 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      const char *path = swap % 2 ? dir.path().c_str() : nullptr;
      EXPECT_EQ(glintoEnv_enablePhotoCache(env(), swap == 3 ? 0 : -1, -1, 0, path), 0);
    }
  }
  ASSERT_TRUE(env_->run_until([&] { return fetches_.count() == queued; }, std::chrono::seconds(60)));
  for (const Fetched &f : fetches_.all()) {
    EXPECT_EQ(f.code, 200);
    EXPECT_TRUE(is_jpeg(f.body));
  }
  // The latest caches work: a second request for an image comes from memory.
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), -1, -1, 0, nullptr), 0);
  get(photo(0), 500);
  EXPECT_TRUE(get(photo(0), 500).fromCache);
}

// Releasing the environment while photo requests are in flight completes them all.
TEST_P(PhotoDownload, ReleaseWhileDownloading) {
  TempDir dir("glinto-photocache");
  ASSERT_EQ(glintoEnv_enablePhotoCache(env(), -1, -1, 0, dir.path().c_str()), 0);
  size_t queued = 0;
  for (size_t i = 0; i < 4; i++)
    for (int copy = 0; copy < 3; copy++) {
      std::string url = url_of(photo(i), 320) + "?_fault=stall:2000";
      ASSERT_NE(glintoEnv_getPhotoByUrl(env(), url.c_str(), 0, -1, Fetches::callback, &fetches_), nullptr);
      queued++;
    }
  if (GetParam() == Drive::stepped)
    for (int i = 0; i < 5; i++) glintoEnv_step(env(), 2);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  env_->release();
  EXPECT_EQ(fetches_.count(), queued);
  for (const Fetched &f : fetches_.all()) EXPECT_NE(f.status, HTTPREQUEST_STATUS_CREATED);
}

INSTANTIATE_TEST_SUITE_P(Drives, PhotoDownload, ::testing::Values(Drive::stepped, Drive::started), drive_name);

}  // namespace
}  // namespace glinto::test
