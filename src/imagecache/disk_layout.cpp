// The directory layout and start-up: names, directories, setting aside, the free-space
// rule and the background threads.
#include <glinto/support/digest.h>
#include <glinto/support/time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"
#include "support/log.h"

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

constexpr char kLogTag[] = "glinto::diskcache";

// Makes the directory (an existing one will do); true when it is a directory of this user
// that nobody else can write into. Anyone who can write into a cache directory can plant
// images in it, so another user's directory, or one that group or others may write, is
// refused with one log line; a directory of ours that is merely looser is tightened.
// Below the root a link is refused too: the cache's own directories are never links.
bool make_directory(const std::string &path, bool followLink = false) noexcept {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  if (ok && st.st_uid != ::geteuid()) {
    glinto::log_error(kLogTag, "cache directory %s refused: it belongs to user %u", path.c_str(),
                      static_cast<unsigned>(st.st_uid));
    ok = false;
  } else if (ok && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0 && (st.st_mode & 022) != 0) {
    glinto::log_error(kLogTag, "cache directory %s refused: others may write into it", path.c_str());
    ok = false;
  }
  ::close(fd);
  return ok;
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

bool disk_name_with(Ndigest *digest, const char *url, char (&out)[kNameSize]) noexcept {
  size_t length = url ? std::strlen(url) : 0;
  if (!digest || !url || length > INT32_MAX) return false;
  return Ndigest_reset(digest, NDIGEST_SHA1) == 0 && Ndigest_update(digest, url, static_cast<int32_t>(length)) == 0 &&
         Ndigest_hex(digest, out) == NDIGEST_SHA1_HEX_SIZE;
}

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

bool staticimagediskcache::set_aside(const char *dir) noexcept {
  uint64_t now = Ntime(NTIME_MONOTONIC);
  char name[kNameSize];
  if (!sha1_hex(&now, sizeof now, name)) return false;
  char target[PATH_MAX];
  join(target, trashDir, name);
  bool unknown = false;
  if (exists(target, &unknown) || unknown) return false;
  (void)::rename(dir, target);
  return !exists(dir, &unknown) && !unknown;
}

bool staticimagediskcache::name_of(const char *url, char (&out)[kNameSize]) noexcept {
  // A digest made once per cache: a lookup costs the hash, not an allocation.
  if (!digest) digest = Ndigest_create(NDIGEST_SHA1);
  return digest ? disk_name_with(digest, url, out) : disk_name(url, out);
}

void staticimagediskcache::start_up() noexcept {
  // Attempted once: a start-up that stops early leaves the cache inactive for good.
  initialised = true;
  // The caller names the root and may reach it through links of its own.
  if (!make_directory(root, true)) return;
  std::optional<uint64_t> freeBytes;
  try {
    freeBytes = hooks.free_space ? hooks.free_space(root) : file_system_free(root);
  } catch (...) {
  }
  if (!freeBytes) return;
  uint32_t prev = read_size_file();
  if (!make_directory(trashDir)) return;
  if (clear) {
    if (!set_aside(cacheDir.c_str())) return;
    // The old images leave the file system and nothing is stored any more.
    *freeBytes += prev;
    prev = 0;
  }
  if (!make_directory(cacheDir)) return;
  // Partial downloads of an earlier run.
  if (!set_aside(tmpDir.c_str())) return;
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
    // Without both every file is read and synced on the driving thread.
    try {
      for (int lane = 0; lane < kLanes; lane++) workers[lane] = std::thread(disk_run_worker, this, lane);
    } catch (...) {
    }
  }
}

void staticimagediskcache::prepare() noexcept {
  if (!initialised) start_up();
  if (active && !merged) merge_scan();
  if (committedCount.load(std::memory_order_acquire) != 0 ||
      (readyCount.load(std::memory_order_relaxed) != 0 && stamp_now() - lastSweep > 1000))
    collect();
}
