// What the disk-cache tests share: the photo service's images, a photo pool driven on the
// test thread, the cache's files, and child processes that play a later run of the app.
#pragma once

#include <glinto/imagecache.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/photoservice.h"
#include "common/wait.h"
#include "imagecache/disk_cache.h"
#include "support/owned.h"

namespace glinto::test::disk {

inline constexpr uint64_t MiB = 1024 * 1024;

// Image URLs of count photos of the service's dataset at one size ("s", "m", "b", ...).
std::vector<std::string> image_urls(const PhotoService &service, size_t count, std::string_view suffix);
// The number of requests for the image at url that reached the service after seq since.
int network_hits(const PhotoService &service, int64_t since, const std::string &url);
// Arms a fault for the next request of the image at url.
bool arm_image_fault(const PhotoService &service, const std::string &url, const std::string &kind, int ms, int bytes);

struct Result {
  int32_t status = -1;
  int32_t code = -1;
  bool fromCache = false;
  std::string body;
};

// A photo pool over a cacher, driven by the test thread until its requests are done.
class PhotoPool {
 public:
  explicit PhotoPool(cacher *cacher);
  ~PhotoPool();
  PhotoPool(const PhotoPool &) = delete;
  PhotoPool &operator=(const PhotoPool &) = delete;

  // Adds one GET per URL (with these cache hints) and steps until all have completed.
  std::vector<Result> get(const std::vector<std::string> &urls, int32_t hints = 0);
  Result get(const std::string &url, int32_t hints = 0) { return get(std::vector<std::string>{url}, hints)[0]; }
  httppool *pool() const { return pool_; }

 private:
  httppool *pool_;
  cacher *cacher_;
};

// Hex SHA-1 of bytes.
std::string sha1(const std::string &bytes);

// The cache's file for a URL: D/cache/NAME.
std::string name_of(const std::string &url);
std::string cache_file(const std::string &root, const std::string &url);
// Names in a directory, "." and ".." left out; empty when it cannot be read.
std::vector<std::string> list_dir(const std::string &path);
// The permission bits of path, or -1.
int mode_of(const std::string &path);

using DiskCachePtr = glinto::Owned<&staticimagediskcache_release>;

// One lookup straight through the cacher, as the pool makes it: a file is read on the
// cache's own thread, which answers with retry, and the lookup is then made again. The
// final answer (calls 0 when none came within 10 s); the request's status goes to *status.
struct Lookup {
  int calls = 0;
  int32_t retry = -1;
};
Lookup look_up(staticimagediskcache *cache, const char *url, int32_t *status = nullptr);

// Every disk cache of the process sees a file system with plenty of room; with backoff its
// background threads also wait that long before each directory entry. Undone by
// imagecache::diskcache_clear_test_hooks().
void use_plenty_of_room(std::optional<std::chrono::milliseconds> backoff = {});

// Suites against the service's image host: one service for the suite, its CA trusted by every
// request of the process, and for each test a directory of its own with plenty of room.
//
//   class DiskCacheDownload : public DiskServiceTest {
//     static void SetUpTestSuite() { start_service({{&urls_, 6, "m"}}); }
//     static inline std::vector<std::string> urls_;
//   };
//
// A derived SetUp() calls this one first and returns when IsSkipped() || HasFatalFailure().
class DiskServiceTest : public ::testing::Test {
 protected:
  // Image URLs of count photos at one size ("s", "m", "z", ...), taken into *urls.
  struct Images {
    std::vector<std::string> *urls;
    size_t count;
    std::string_view suffix;
  };
  static void start_service(std::initializer_list<Images> images);
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override { imagecache::diskcache_clear_test_hooks(); }

  static inline std::unique_ptr<PhotoService> service_;
  TempDir dir_{"glinto-disk"};

 private:
  static inline std::vector<Images> images_;
};

// Child processes: the test program run again with a role to play; the role runs before
// any test and its exit status becomes the child's. Roles print "key=value" lines.
using ChildRole = std::function<int(const std::map<std::string, std::string> &arguments)>;
struct RegisterChildRole {
  RegisterChildRole(const std::string &name, ChildRole role);
};
// Starts the role with arguments (passed through the environment).
bool start_child(Subprocess &child, const std::string &role, const std::map<std::string, std::string> &arguments,
                 std::string *error);
// In a child: one line of its report.
void report(const std::string &key, const std::string &value);
// The child's report lines until it ends (or timeout).
std::map<std::string, std::string> child_report(Subprocess &child, std::chrono::milliseconds timeout);

}  // namespace glinto::test::disk
