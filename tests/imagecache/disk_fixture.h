// What the disk-cache tests share: the photo service's images, a photo pool driven on the
// test thread, the cache's files, and child processes that play a later run of the app.
#pragma once

#include <glinto/imagecache.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/photoservice.h"
#include "imagecache/disk_cache.h"
#include "support/owned.h"

namespace glinto::test::disk {

inline constexpr uint64_t MiB = 1024 * 1024;

// Image URLs of count photos of the service's dataset at one size ("s", "m", "b", ...).
std::vector<std::string> image_urls(const PhotoService &service, size_t count, std::string_view suffix);
// The number of requests for the image at url that reached the service after seq since.
int network_hits(const PhotoService &service, int64_t since, const std::string &url);
// Arms a fault for the next request of the image at url.
bool arm_image_fault(const PhotoService &service, const std::string &url, const std::string &kind, int ms,
                     int bytes);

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
// Waits up to timeout for condition, checking every 10 ms.
bool eventually(const std::function<bool()> &condition, std::chrono::milliseconds timeout);

using DiskCachePtr = glinto::Owned<&staticimagediskcache_release>;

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
