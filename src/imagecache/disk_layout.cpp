// The directory layout and start-up: names, directories, setting aside, the free-space
// rule and the background threads.
#include <glinto/support/digest.h>
#include <glinto/support/time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

namespace {

// SHA-1 of bytes as 40 lowercase hex digits.
bool sha1_hex(const void *bytes, int32_t length, char (&out)[kNameSize]) noexcept {
  Ndigest *digest = Ndigest_create(NDIGEST_SHA1);
  if (!digest) return false;
  bool ok = Ndigest_update(digest, bytes, length) == 0 && Ndigest_hex(digest, out) == NDIGEST_SHA1_HEX_SIZE;
  Ndigest_release(digest);
  return ok;
}

// Makes the directory (an existing one will do); true when it is a directory now.
bool make_directory(const std::string &path) noexcept {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const char *path, bool *unknown) noexcept {
  struct stat st;
  if (::lstat(path, &st) == 0) return true;
  *unknown = errno != ENOENT;
  return false;
}

std::optional<uint64_t> file_system_free(const std::string &directory) noexcept {
  struct statvfs fs;
  if (::statvfs(directory.c_str(), &fs) != 0) return std::nullopt;
  return static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
}

}  // namespace

bool disk_name(const char *url, char (&out)[kNameSize]) noexcept {
  size_t length = url ? std::strlen(url) : 0;
  if (!url || length > INT32_MAX) return false;
  return sha1_hex(url, static_cast<int32_t>(length), out);
}

uint32_t disk_plan_limit(uint32_t limit, uint32_t prev, uint64_t freeBytes) noexcept {
  if (limit <= prev) return limit;
  uint64_t spare = freeBytes > kDiskReserve - 1 ? freeBytes - kDiskReserve : 0;
  return prev + static_cast<uint32_t>(std::min<uint64_t>(limit - prev, spare));
}

}  // namespace glinto::imagecache

using namespace glinto::imagecache;

bool staticimagediskcache::set_aside(const std::string &dir) noexcept {
  uint64_t now = Ntime(NTIME_MONOTONIC);
  char name[kNameSize];
  if (!sha1_hex(&now, sizeof now, name)) return false;
  char target[PATH_MAX];
  join(target, trashDir, name);
  bool unknown = false;
  if (exists(target, &unknown) || unknown) return false;
  (void)::rename(dir.c_str(), target);
  return !exists(dir.c_str(), &unknown) && !unknown;
}

void staticimagediskcache::start_up() noexcept {
  // Attempted once: a start-up that stops early leaves the cache inactive for good.
  initialised = true;
  if (!make_directory(root)) return;
  std::optional<uint64_t> freeBytes;
  try {
    freeBytes = hooks.free_space ? hooks.free_space(root) : file_system_free(root);
  } catch (...) {
  }
  if (!freeBytes) return;
  uint32_t prev = read_size_file();
  if (!make_directory(trashDir)) return;
  if (clear) {
    if (!set_aside(cacheDir)) return;
    // The old images leave the file system and nothing is stored any more.
    *freeBytes += prev;
    prev = 0;
  }
  if (!make_directory(cacheDir)) return;
  // Partial downloads of an earlier run.
  if (!set_aside(tmpDir)) return;
  if (!make_directory(tmpDir)) return;
  if (clear) write_size_file();

  index.set_limit(disk_plan_limit(index.limit(), prev, *freeBytes));
  try {
    cleaner = std::thread(disk_run_cleaner, this);
  } catch (...) {
  }
  if (index.limit() != 0 || prev != 0) {
    active = true;
    try {
      scanner = std::thread(disk_run_scanner, this);
    } catch (...) {
    }
  }
}

void staticimagediskcache::prepare() noexcept {
  if (!initialised) start_up();
  if (active && !merged) merge_scan();
}
