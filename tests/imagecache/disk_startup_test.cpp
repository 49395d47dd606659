// Start-up of the disk cache on its directory: layout, the size file, the free-space rule,
// the clear flag with the cleaner, and release while the background threads wait.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "common/refused_lock.h"
#include "common/threads.h"
#include "imagecache/disk_fixture.h"

namespace glinto::test::disk {
namespace {

using namespace std::chrono_literals;
using imagecache::DiskCacheTestHooks;

// Prepares a cache directory in some state, starts a cache on it and checks the telemetry, the
// request's status and the files that remain. Creating a cache touches no file: the start-up work
// is done at the first lookup, so tests call look_up before they check its results. Free space and
// the background threads' waiting time come from hooks that hold for the whole process and must be
// set before that lookup. Emptying the trash happens on a background thread, so its result is
// polled for, while the other effects are checked as soon as the lookup returns.
constexpr const char *kUrl = "https://images.example/1/2/3_abc.jpg";

// Makes the cache see a file system with this much room.
struct FreeSpace {
  // An empty bytes plays a file system that gives no figures. The value is captured by copy, since
  // the hook is called long after this constructor has returned.
  explicit FreeSpace(std::optional<uint64_t> bytes, std::optional<std::chrono::milliseconds> backoff = {}) {
    DiskCacheTestHooks hooks;
    hooks.free_space = [bytes](const std::string &) { return bytes; };
    hooks.backoff = backoff;
    imagecache::diskcache_set_test_hooks(hooks);
  }
  // Clears the hooks of the whole process, so two of these must not overlap. Declared before the
  // cache in each test, it outlives the cache and its threads.
  ~FreeSpace() { imagecache::diskcache_clear_test_hooks(); }
};

// The comparison covers the set-id and sticky bits too, so 0750 and 01700 both fail. The stat call
// comes first because st is filled only when it succeeds.
bool is_private_directory(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700;
}

TEST(DiskCacheStartUp, FileNamesAreTheSha1OfTheUrl) {
  char name[imagecache::kNameSize];
  ASSERT_TRUE(imagecache::disk_name(kUrl, name));
  // The literal pins the format on disk: with another naming scheme a new run would not find the
  // files of an earlier one.
  EXPECT_STREQ(name, "29c7e7d4d3aab283757232234414bb663335b4d4");
}

TEST(DiskCacheStartUp, FirstLookupMakesThePrivateLayout) {
  TempDir dir("glinto-disk");
  FreeSpace room(10000 * MiB);
  std::string root = dir.file("images");
  DiskCachePtr cache(staticimagediskcache_create(root.c_str(), 100 * MiB, 0, 0, 1, nullptr));
  ASSERT_TRUE(cache);
  EXPECT_EQ(mode_of(root), -1) << "creating the cache touches no file";

  int32_t status = -1;
  Lookup lookup = look_up(cache.get(), kUrl, &status);
  // One call means the miss was answered at once, without a retry after a read on the cache's
  // thread; 0 would mean no answer within 10 s.
  EXPECT_EQ(lookup.calls, 1);
  EXPECT_EQ(lookup.retry, 0);
  EXPECT_EQ(status, HTTPREQUEST_STATUS_CREATED) << "a miss leaves the request for the network";
  for (const char *sub : {"", "/cache", "/tmp", "/trash"}) EXPECT_TRUE(is_private_directory(root + sub)) << sub;
  imagecachestats stats = staticimagediskcache_telemetry(cache.get());
  EXPECT_EQ(stats.word[IMAGECACHE_STAT_MISSES_NEW], 1u);
  EXPECT_EQ(stats.word[IMAGECACHE_STAT_LIMIT], 100 * MiB);

  EXPECT_EQ(staticimagediskcache_create(nullptr, 1, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(staticimagediskcache_cacher(nullptr), nullptr);
  EXPECT_EQ(staticimagediskcache_telemetry(nullptr).word[IMAGECACHE_STAT_LIMIT], 0u);
  staticimagediskcache_release(nullptr);
}

// The rows describe one rule: the planned limit is the stored size plus the free space above a 500
// MiB reserve, capped at the configured limit. With 530 MiB free and 7340032 bytes (7 MiB) stored,
// that is 30 + 7 = 37 MiB. A size file that does not hold a plain 32-bit number counts as nothing
// stored.
TEST(DiskCacheStartUp, FreeSpaceRuleAndSizeFile) {
  struct Case {
    const char *name;
    std::optional<uint64_t> free;
    const char *sizeFile;  // null: none
    uint32_t limit;
    uint32_t planned;
    // True when the planned limit or the stored size is above zero, so limit 0 with 1000 bytes
    // stored is still active. Without file-system figures the cache is inactive, though the
    // configured limit is still reported.
    bool active;
  } cases[] = {
      {"600 MiB free", 600 * MiB, nullptr, 100 * MiB, 100 * MiB, true},
      {"550 MiB free", 550 * MiB, nullptr, 100 * MiB, 50 * MiB, true},
      {"400 MiB free", 400 * MiB, nullptr, 100 * MiB, 0, false},
      {"exactly the reserve", 500 * MiB, nullptr, 100 * MiB, 0, false},
      {"stored images keep their room", 400 * MiB, "7340032", 100 * MiB, 7 * MiB, true},
      {"stored images and spare room", 530 * MiB, "7340032", 100 * MiB, 37 * MiB, true},
      {"a limit below the stored size stays", 400 * MiB, "9000", 5000, 5000, true},
      {"limit 0 with nothing stored", 600 * MiB, nullptr, 0, 0, false},
      {"limit 0 with images stored", 600 * MiB, "1000", 0, 0, true},
      {"a size file that is no number", 400 * MiB, "garbage", 100 * MiB, 0, false},
      {"a signed size file", 400 * MiB, "-1", 100 * MiB, 0, false},
      {"a size beyond 32 bits", 400 * MiB, "99999999999", 100 * MiB, 0, false},
      {"no file-system figures", std::nullopt, nullptr, 100 * MiB, 100 * MiB, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("glinto-disk");
    if (c.sizeFile) {
      ASSERT_TRUE(dir.write("size", c.sizeFile));
    }
    FreeSpace room(c.free);
    DiskCachePtr cache(staticimagediskcache_create(dir.path().c_str(), c.limit, 0, 0, 1, nullptr));
    look_up(cache.get(), kUrl);
    imagecachestats stats = staticimagediskcache_telemetry(cache.get());
    EXPECT_EQ(stats.word[IMAGECACHE_STAT_LIMIT], c.planned);
    // Only an active cache counts the miss; an inactive one answers at once.
    EXPECT_EQ(stats.word[IMAGECACHE_STAT_MISSES_NEW], c.active ? 1u : 0u);
  }
}

TEST(DiskCacheStartUp, ClearSetsTheImagesAsideAndTheCleanerEmptiesTheTrash) {
  TempDir dir("glinto-disk");
  std::string name = name_of(kUrl);
  ASSERT_TRUE(dir.write("cache/" + name, "stored image"));
  ASSERT_TRUE(dir.write("cache/other", "another image"));
  ASSERT_TRUE(dir.write("tmp/" + name, "partial"));
  // Nested, so the cleaner has to delete whole trees and not just plain files.
  ASSERT_TRUE(dir.write("trash/0123/nested/deeper/file", "left from an earlier run"));
  // The sum of the two files in cache/, 12 + 13 bytes; the partial download is not part of it.
  ASSERT_TRUE(dir.write("size", "25"));
  FreeSpace room(10000 * MiB);

  {
    // Without clear the stored image is found.
    DiskCachePtr cache(staticimagediskcache_create(dir.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
    int32_t status = -1;
    look_up(cache.get(), kUrl, &status);
    EXPECT_EQ(status, HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_TRUE(list_dir(dir.file("tmp")).empty()) << "partial downloads are set aside";
  }
  // The third argument is the clear flag, 0 in the block above. That block has already released
  // its cache, so this one has the directory to itself.
  DiskCachePtr cache(staticimagediskcache_create(dir.path().c_str(), 100 * MiB, 1, 0, 1, nullptr));
  int32_t status = -1;
  look_up(cache.get(), kUrl, &status);
  EXPECT_EQ(status, HTTPREQUEST_STATUS_CREATED) << "a cleared cache misses";
  EXPECT_TRUE(list_dir(dir.file("cache")).empty());
  EXPECT_EQ(dir.read("size"), "0");
  EXPECT_TRUE(wait_until([&] { return list_dir(dir.file("trash")).empty(); }, 20s))
      << "left in the trash: " << list_dir(dir.file("trash")).size();
}

TEST(DiskCacheStartUp, ReleaseIsPromptWhileTheScannerWaits) {
  TempDir dir("glinto-disk");
  for (int i = 0; i < 3; i++) ASSERT_TRUE(dir.write("cache/file" + std::to_string(i), "image bytes"));
  ASSERT_TRUE(dir.write("trash/old/file", "to be deleted"));
  // Three files of 11 bytes each.
  ASSERT_TRUE(dir.write("size", "33"));
  // The background threads act as if they could not lower their priority and would wait a
  // minute before each directory entry.
  FreeSpace room(10000 * MiB, std::chrono::minutes(1));
  DiskCachePtr cache(staticimagediskcache_create(dir.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
  // Taken before the first lookup, which starts the background threads, so that they show up as
  // new.
  const std::vector<pid_t> before = thread_ids();
  look_up(cache.get(), kUrl);
  const std::vector<pid_t> started = new_threads(before);
  // The scanner and the cleaner.
  ASSERT_TRUE(wait_until([&] { return sleeping(started, sleeping_in_timed_wait).size() == 2; }, 20s))
      << "the threads never began their back-off";
  {
    std::lock_guard lock(cache->mutex);
    // Shows that the scan is still unfinished, so the release below really has to interrupt it.
    EXPECT_FALSE(cache->scanDone);
  }
  auto start = std::chrono::steady_clock::now();
  cache.reset();
  auto took = std::chrono::steady_clock::now() - start;
  // Half the one-minute back-off: a release that waited for even one directory entry would exceed
  // it.
  EXPECT_LT(took, 30s) << "release waited out the threads' back-off";
  EXPECT_EQ(list_dir(dir.file("cache")).size(), 3u) << "release keeps the stored images";
  EXPECT_EQ(list_dir(dir.file("trash")).size(), 1u) << "the unfinished trash stays for a later start-up";
}

// Release cannot fail: refused its lock, it still stops the cache and frees it rather than
// end the process from a noexcept function.
TEST(DiskCacheStartUp, ReleaseRefusedItsLockStillReturns) {
  TempDir dir("glinto-disk");
  FreeSpace room(10000 * MiB);
  // A plain pointer, because the test makes the release call itself and an owner would release the
  // cache a second time.
  staticimagediskcache *cache = staticimagediskcache_create(dir.path().c_str(), 100 * MiB, 0, 0, 1, nullptr);
  ASSERT_NE(cache, nullptr);
  RefusedLock refused(cache->mutex.native());  // never started: no thread of its own waits on it
  refused.forget();                            // the mutex goes with the cache
  staticimagediskcache_release(cache);
}

}  // namespace
}  // namespace glinto::test::disk
