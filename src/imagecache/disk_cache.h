// The disk cache's record and the pieces its files share: the entry, the directory
// layout, start-up, the background threads, loading and discarding files.
#pragma once

#include <glinto/imagecache/diskcache.h>
#include <glinto/support/digest.h>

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
#include <unordered_map>

#include <sys/types.h>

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
  // The download succeeded and the disk thread is making it durable and moving it into
  // cache/: still "downloading" for the index (never evicted), but nobody waits on it.
  bool committing = false;
  uint64_t serial = 0;  // tells this entry from a later one of the same name
};

// The extended attribute that records a stored image's length, so that a file cut short
// under its final name (a power loss, a full disk) is never served, even by a later run
// that has not indexed it.
inline constexpr char kLengthAttribute[] = "user.glinto.length";

// Work for the disk thread. A read answers one lookup; a commit makes one download whole
// on disk (length recorded, data synced) and only then renames it into cache/.
struct DiskJob {
  enum Kind { kRead, kCommit } kind = kRead;
  DiskJob *next = nullptr;
  char name[kNameSize] = {};
  uint64_t serial = 0;    // the entry's when handed over; 0 when the index knew none
  int64_t expected = -1;  // bytes the file must hold; -1 for any
  uint32_t made = 0;      // stamp when handed over, to drop answers nobody collected
  // kRead: the lookup to answer, and what its hit changes on the file.
  httprequest *request = nullptr;
  cacher_done_fn done = nullptr;
  void *context = nullptr;
  std::string url;         // tells the request from a later one at the same address
  mode_t mode = 0;         // mode the file must end with; 0 for unchanged
  bool touchTime = false;  // set the file's times to now
  bool counted = false;    // its hit was counted when it joined a committing download
  // kCommit: the open temporary file, handed over.
  int fd = -1;
  // What the disk thread found.
  cachedata *data = nullptr;  // one reference, the job's
  bool ok = false;
};
// Frees a job with what it still holds (descriptor, data); its lookup is not answered.
void disk_free_job(DiskJob *job) noexcept;
// The disk threads: one reads for lookups; the other commits downloads, and reads for the
// lookups that must come after a commit. Each also sets aside what must never be read.
enum DiskLane : int { kReadLane = 0, kCommitLane = 1, kLanes = 2 };
void disk_run_worker(staticimagediskcache *cache, int lane) noexcept;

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
// The same with a digest of the caller's, reset first.
bool disk_name_with(Ndigest *digest, const char *url, char (&out)[kNameSize]) noexcept;

// A file read whole into a new cachedata (one reference, the caller's).
struct LoadedFile {
  cachedata *data = nullptr;
  bool groupExec = false;  // the file's group-execute bit: the entry's hint 1
  bool foreign = false;    // not a regular file of ours (a link, a FIFO, ...): to be set aside
  bool damaged = false;    // shorter or longer than the length recorded with it: to be deleted
  int fd = -1;             // still open, for mode and time changes; closed by close()
  explicit operator bool() const noexcept { return data != nullptr; }
  void close() noexcept;
};
// Loads path when it is a regular file of this user, below 2^31 bytes, not empty, of
// exactly expected bytes when expected is 0 or more, and of the length its attribute
// records when it has one; an empty result otherwise. Never follows a link and never
// waits on a FIFO.
LoadedFile disk_load(const char *path, int64_t expected) noexcept;
// Records length on the open file and makes its data durable; false when the sync fails.
bool disk_seal(int fd, uint32_t length) noexcept;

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

// True while no entry is downloading and no lookup is out at the disk thread, so that
// nothing refers to the cache from outside.
bool disk_cache_idle(const staticimagediskcache *cache) noexcept;
// For tests and benchmarks: waits until the disk thread has done everything handed to it.
void disk_settle(staticimagediskcache *cache) noexcept;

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
  uint64_t serials = 0;    // the last entry serial given out
  Ndigest *digest = nullptr;  // NAME of each URL, reused (driving thread)

  std::thread cleaner, scanner;
  std::condition_variable_any wakeup;  // signalled at release
  // Set under the lock so that no wait misses it; atomic so that a release whose lock is
  // refused can still set it.
  std::atomic<bool> stop{false};
  cacheorderedlist scannedA GUARDED_BY(mutex){}, scannedB GUARDED_BY(mutex){};
  bool scanDone GUARDED_BY(mutex) = false;
  bool merged = false;

  // The disk threads, one per lane: jobs wait in their lane's queue, answers in ready (by
  // request) and finished commits in committed, until the driving thread collects them.
  // A commit's slow sync never holds up the reads of other lookups.
  std::thread workers[glinto::imagecache::kLanes];
  std::condition_variable_any work[glinto::imagecache::kLanes];  // a job was queued, or stop was set
  std::condition_variable_any quiet;                             // a disk thread ran out of jobs
  glinto::imagecache::DiskJob *jobsHead[glinto::imagecache::kLanes] GUARDED_BY(mutex) = {};
  glinto::imagecache::DiskJob *jobsTail[glinto::imagecache::kLanes] GUARDED_BY(mutex) = {};
  bool working[glinto::imagecache::kLanes] GUARDED_BY(mutex) = {};
  // The size for the commit thread to write to the size file, the latest only.
  std::optional<uint32_t> sizeToWrite GUARDED_BY(mutex);
  // Both disk threads run: lookups and commits are handed over.
  bool threaded() const noexcept { return workers[0].joinable() && workers[1].joinable(); }
  std::unordered_map<httprequest *, glinto::imagecache::DiskJob *> ready GUARDED_BY(mutex);
  glinto::imagecache::DiskJob *committed GUARDED_BY(mutex) = nullptr;
  // Read without the lock to skip it when there is nothing to collect.
  std::atomic<uint32_t> readyCount{0}, committedCount{0};
  std::atomic<uint32_t> lookupsOut{0};  // lookups handed to the disk thread, not answered yet
  uint32_t lastSweep = 0;

  glinto::imagecache::DiskCacheTestHooks hooks;

  // Path scratch for the driving thread: root is held below PATH_MAX - 64 at creation.
  char pathA[PATH_MAX];
  char pathB[PATH_MAX];

  // cacheDir/name or tmpDir/name into a scratch buffer.
  const char *cache_path(const char *name) noexcept { return join(pathA, cacheDir, name); }
  const char *tmp_path(const char *name) noexcept { return join(pathB, tmpDir, name); }
  static const char *join(char (&out)[PATH_MAX], const std::string &dir, const char *name) noexcept;

  // First step of every lookup and event: start-up once, then the scan's merge and the
  // disk thread's finished commits.
  void prepare() noexcept;
  // NAME of url with the reused digest; false when it cannot be made.
  bool name_of(const char *url, char (&out)[glinto::imagecache::kNameSize]) noexcept;
  // Hands a job to the disk thread; false (the job untouched) without one.
  bool hand_over(glinto::imagecache::DiskJob *job) noexcept;
  // The disk thread's answer to request's lookup, taken out; null when there is none.
  glinto::imagecache::DiskJob *take_ready(httprequest *request) noexcept;
  // Applies the commits the disk thread finished, and drops answers never collected.
  void collect() noexcept;
  // Stops the disk thread once it has finished the commits it holds.
  void stop_worker() noexcept;
  void start_up() noexcept;
  void merge_scan() noexcept;
  // Deletes the entry's files and forgets its key; it stays a shell on its list.
  void discard(glinto::imagecache::DiskEntry *entry) noexcept;
  // Discards the entry and sends its waiters back with retry.
  void fail_download(glinto::imagecache::DiskEntry *entry) noexcept;
  // Writes the current size to the size file by way of tmp/size.
  void write_size_file() noexcept;
  // Writes size by way of tmp/size; true when the size file says it now.
  bool write_size(uint32_t size) noexcept;
  // The same when the size differs from what was last written.
  void write_size_file_if_changed() noexcept;
  std::optional<uint32_t> sizeWritten;
  // What the size file says; 0 when missing or not a number.
  uint32_t read_size_file() const noexcept;
  // Moves dir (or any other name) into the trash under a fresh name; true when it no
  // longer exists.
  bool set_aside(const char *dir) noexcept;

  // For the background threads, before each directory entry: false when they must end,
  // or when the lock is refused. A thread that could not lower its priority (backoff)
  // first waits 50 ms, or until release wakes it.
  bool proceed(bool backoff) noexcept;
  std::chrono::milliseconds backoffDelay{50};
};
