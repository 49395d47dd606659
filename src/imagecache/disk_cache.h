// The disk cache's record and the pieces its files share: the entry, the directory
// layout, start-up, the background threads, loading and discarding files.
#pragma once

#include <glinto/imagecache/diskcache.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "imagecache/cache_index.h"
#include "support/owned.h"
#include "support/thread_annotations.h"

namespace glinto::imagecache {

// Test seams: the figures of the file system and the priority of the background threads.
// A cache copies the hooks in force when it is created.
struct DiskCacheTestHooks {
  // Available bytes of the file system holding the directory; nullopt when unknown.
  std::function<std::optional<uint64_t>(const std::string &directory)> free_space;
  // When set, the background threads act as if their priority could not be lowered and
  // wait this long before each directory entry.
  std::optional<std::chrono::milliseconds> backoff;
};
void diskcache_set_test_hooks(DiskCacheTestHooks hooks);
void diskcache_clear_test_hooks();

// The disk cache never plans to fill the last 500 MiB of the file system.
constexpr uint64_t kDiskReserve = 524288000u;
// Files of 2^31 bytes or more are never stored or loaded.
constexpr int64_t kDiskFileLimit = int64_t{1} << 31;
// NAME: 40 lowercase hex digits and a NUL.
constexpr size_t kNameSize = 41;

struct DiskEntry : CacheEntry {
  int fd = -1;           // D/tmp/NAME open for writing, from the first bytes of a download
  bool tmpFile = false;  // D/tmp/NAME was created by this entry
};

// Reached from the pool through its cacher record, which comes first.
struct DiskCacher {
  cacher ops;
  staticimagediskcache *cache;
};
static_assert(std::is_standard_layout_v<DiskCacher>, "the record is found from its cacher by a cast");

// The limit after the free-space rule: what exceeds prev is held to the free space above
// the reserve.
uint32_t disk_plan_limit(uint32_t limit, uint32_t prev, uint64_t freeBytes) noexcept;
// NAME of a URL into out; false when the digest cannot be made.
bool disk_name(const char *url, char (&out)[kNameSize]) noexcept;

// A file read whole into a new cachedata (one reference, the caller's).
struct LoadedFile {
  cachedata *data = nullptr;
  bool groupExec = false;  // the file's group-execute bit: the entry's hint 1
  int fd = -1;             // still open, for mode and time changes; closed by close()
  explicit operator bool() const noexcept { return data != nullptr; }
  void close() noexcept;
};
// Loads path when it is a file below 2^31 bytes, not empty, and of exactly expected
// bytes when expected is 0 or more; an empty result otherwise.
LoadedFile disk_load(const char *path, int64_t expected) noexcept;

// The cacher's operations.
void disk_lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) noexcept;
void disk_notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) noexcept;

// Frees an entry that is on no list: its descriptor, key and waiters (not called).
void disk_destroy_entry(DiskEntry *entry) noexcept;

// Background threads: the trash cleaner and the start-up scanner. Both first lower
// their priority (disk_lower_priority: nice 19, else 10; false when neither works).
void disk_run_cleaner(staticimagediskcache *cache) noexcept;
void disk_run_scanner(staticimagediskcache *cache) noexcept;
bool disk_lower_priority() noexcept;

// True while no entry is downloading, so that nothing refers to the cache from outside.
bool disk_cache_idle(const staticimagediskcache *cache) noexcept;

}  // namespace glinto::imagecache

struct staticimagediskcache {
  // Guards the scanner's hand-over, and stop's changes, so that no wait misses one.
  glinto::Mutex mutex;
  glinto::imagecache::DiskCacher record{};
  glinto::imagecache::CacheIndex index;  // stats word 12 is the size, word 13 the limit

  std::string root, cacheDir, tmpDir, trashDir, sizePath, tmpSizePath;
  bool clear = false;
  bool purge = false;
  bool initialised = false;  // start-up was attempted
  bool active = false;       // lookups are served and downloads stored
  cacher *next = nullptr;
  uint32_t downloads = 0;  // entries downloading

  std::thread cleaner, scanner;
  std::condition_variable_any wakeup;  // signalled at release
  // Set under the lock so that no wait misses it; atomic so that a release whose lock is
  // refused can still set it.
  std::atomic<bool> stop{false};
  cacheorderedlist scannedA GUARDED_BY(mutex){}, scannedB GUARDED_BY(mutex){};
  bool scanDone GUARDED_BY(mutex) = false;
  bool merged = false;

  glinto::imagecache::DiskCacheTestHooks hooks;

  // Path scratch for the driving thread: root is held below PATH_MAX - 64 at creation.
  char pathA[PATH_MAX];
  char pathB[PATH_MAX];

  // cacheDir/name or tmpDir/name into a scratch buffer.
  const char *cache_path(const char *name) noexcept { return join(pathA, cacheDir, name); }
  const char *tmp_path(const char *name) noexcept { return join(pathB, tmpDir, name); }
  static const char *join(char (&out)[PATH_MAX], const std::string &dir, const char *name) noexcept;

  // First step of every lookup and event: start-up once, then the scan's merge.
  void prepare() noexcept;
  void start_up() noexcept;
  void merge_scan() noexcept;
  // Deletes the entry's files and forgets its key; it stays a shell on its list.
  void discard(glinto::imagecache::DiskEntry *entry) noexcept;
  // Discards the entry and sends its waiters back with retry.
  void fail_download(glinto::imagecache::DiskEntry *entry) noexcept;
  // Writes the current size to the size file by way of tmp/size.
  void write_size_file() noexcept;
  // The same when the size differs from what was last written.
  void write_size_file_if_changed() noexcept;
  std::optional<uint32_t> sizeWritten;
  // What the size file says; 0 when missing or not a number.
  uint32_t read_size_file() const noexcept;
  // Moves dir into the trash under a fresh name; true when dir no longer exists.
  bool set_aside(const std::string &dir) noexcept;

  // For the background threads, before each directory entry: false when they must end,
  // or when the lock is refused. A thread that could not lower its priority (backoff)
  // first waits 50 ms, or until release wakes it.
  bool proceed(bool backoff) noexcept;
  std::chrono::milliseconds backoffDelay{50};
};
