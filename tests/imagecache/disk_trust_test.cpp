// What the disk cache finds on disk is not trusted: whatever sits at an entry's name, a
// cache directory that others could fill, and an image cut short under its final name (as
// a power loss leaves it) are never served.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "common/log_capture.h"
#include "imagecache/disk_fixture.h"

namespace glinto::test::disk {
namespace {

using namespace std::chrono_literals;

// Plants files, links and directories where a cache will look, starts the cache and reads the
// outcome from the request's status: CREATED is a miss, SUCCEEDED a hit. Entries can be met in two
// ways, and two of the tests go through both: before the scanner's merge a lookup examines the
// name on disk, after it the lookup relies on what the scanner found. A back-off of 60 s holds the
// scanner back for the first way; for the second the test repeats lookups until the merge is done.
// Cases with a foreign owner run only as root, since chown needs it.
constexpr const char *kUrl = "https://images.example/7/8/9_def.jpg";
constexpr uid_t kOtherUser = 54321;

// Uses lstat so that a link counts by itself. With stat, a dangling link still in place would look
// as if it had been set aside.
bool exists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A cache on dir with room and a size file, so that it is active from its first lookup.
DiskCachePtr open_cache(TempDir &dir) {
  EXPECT_TRUE(dir.write("size", "100"));
  return DiskCachePtr(staticimagediskcache_create(dir.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
}

class DiskCacheTrust : public ::testing::Test {
 protected:
  void SetUp() override { use_plenty_of_room(); }
  void TearDown() override { imagecache::diskcache_clear_test_hooks(); }
  TempDir dir_{"glinto-disk"};
};

TEST_F(DiskCacheTrust, WhatIsNotARegularFileOfOursIsAMissSetAside) {
  ASSERT_TRUE(dir_.write("secret", "not an image"));
  ASSERT_TRUE(dir_.write("trash/.keep", ""));
  struct Case {
    const char *name;
    std::function<bool(const std::string &path)> plant;
    bool needsRoot;
  } cases[] = {
      {"a link to a readable file", [&](const std::string &p) { return ::symlink(dir_.file("secret").c_str(), p.c_str()) == 0; }, false},
      {"a dangling link", [](const std::string &p) { return ::symlink("/nonexistent/image", p.c_str()) == 0; }, false},
      {"a FIFO", [](const std::string &p) { return ::mkfifo(p.c_str(), 0600) == 0; }, false},
      {"a directory", [](const std::string &p) { return ::mkdir(p.c_str(), 0700) == 0; }, false},
      {"another user's file",
       [](const std::string &p) { return write_file(p, "planted") && ::chown(p.c_str(), kOtherUser, kOtherUser) == 0; },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;
    // Before the scanner's merge the lookup looks at the name itself; after it, the scanner
    // has looked.
    for (bool merged : {false, true}) {
      SCOPED_TRACE(merged ? "after the merge" : "before the merge");
      // Hides nothing the test needs: the secret file stays in dir_, outside this cache's root, so
      // a planted link leads out of the cache.
      TempDir dir("glinto-disk");
      std::string file = dir.file("cache/" + name_of(kUrl));
      // Creates cache/ so that the planted entry has a directory to go into.
      ASSERT_TRUE(dir.write("cache/.keep", ""));
      ASSERT_TRUE(c.plant(file));
      // Must be set before the cache starts, because the scanner begins with the first lookup.
      use_plenty_of_room(merged ? std::nullopt : std::optional<std::chrono::milliseconds>(60s));
      DiskCachePtr cache = open_cache(dir);
      if (merged) {
        look_up(cache.get(), "https://images.example/other");
        // The merge takes place during a lookup, so each poll makes one and then reads the flag.
        // Another URL is used so that the planted name is first asked for below.
        ASSERT_TRUE(wait_until([&] { return look_up(cache.get(), "https://images.example/other"), cache->merged; }, 20s));
      }
      int32_t status = -1;
      Lookup lookup = look_up(cache.get(), kUrl, &status);
      // Matters most for the FIFO: a plain blocking open for reading would hang without a writer,
      // and look_up would then report 0 calls.
      EXPECT_EQ(lookup.calls, 1) << "answered, and promptly";
      EXPECT_EQ(lookup.retry, 0);
      EXPECT_EQ(status, HTTPREQUEST_STATUS_CREATED) << "a miss: never served";
      EXPECT_FALSE(exists(file)) << "set aside, out of the way of a download";
      EXPECT_EQ(read_file(dir_.file("secret")), "not an image") << "a link's target is left alone";
      EXPECT_EQ(staticimagediskcache_telemetry(cache.get()).word[IMAGECACHE_STAT_HITS], 0u);
    }
  }
}

// The owner decides, not the mode: a directory of our own with loose permissions is tightened and
// used, while one of another user turns the cache off even at 0700.
TEST_F(DiskCacheTrust, DirectoriesOthersCouldFillAreRefused) {
  struct Case {
    const char *name;
    const char *sub;  // the directory made before the cache starts
    mode_t mode;
    bool otherOwner;
    bool active;
  } cases[] = {
      {"our own root, open to all", "", 0777, false, true},
      {"our own trash directory, group-readable", "/trash", 0750, false, true},
      {"another user's root", "", 0700, true, false},
      {"another user's cache directory", "/cache", 0700, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.otherOwner && ::geteuid() != 0) continue;
    TempDir dir("glinto-disk");
    // With an empty sub, made is the root itself, so the mode and owner below apply to it.
    std::string root = dir.file("images"), made = root + c.sub;
    ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
    if (*c.sub) {
      ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
    }
    // Set separately because mkdir's mode is reduced by the umask: 0777 under a umask of 022 would
    // give 0755.
    ASSERT_EQ(::chmod(made.c_str(), c.mode), 0);
    if (c.otherOwner) {
      ASSERT_EQ(::chown(made.c_str(), kOtherUser, kOtherUser), 0);
    }
    // Starts before the cache, so that it catches the one message expected from a refused
    // directory.
    LogCapture log;
    DiskCachePtr cache(staticimagediskcache_create(root.c_str(), 100 * MiB, 0, 0, 1, nullptr));
    look_up(cache.get(), kUrl);
    // Only an active cache counts the miss.
    EXPECT_EQ(staticimagediskcache_telemetry(cache.get()).word[IMAGECACHE_STAT_MISSES_NEW], c.active ? 1u : 0u);
    EXPECT_EQ(log.count("glinto::diskcache"), c.active ? 0u : 1u) << log.containing("refused");
    if (c.active) {
      EXPECT_EQ(mode_of(made), 0700) << "our own directory is tightened";
    }
  }
}

TEST_F(DiskCacheTrust, AnImageCutShortUnderItsNameIsNeverServed) {
  // A power loss after the rename reached the disk but not all of the data: the name is
  // there, the length recorded with it, the bytes not.
  const std::string whole(5000, 'w');
  // Writes an image under its final name; a null recorded leaves the length attribute off, as for
  // an image stored before lengths were kept.
  auto store = [&](TempDir &dir, const std::string &url, const std::string &bytes, const char *recorded) {
    std::string file = dir.file("cache/" + name_of(url));
    ASSERT_TRUE(dir.write("cache/" + name_of(url), bytes));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    if (recorded) {
      // The length is stored as decimal text without a terminating zero, so "5000" takes four
      // bytes.
      ASSERT_EQ(::setxattr(file.c_str(), imagecache::kLengthAttribute, recorded, std::strlen(recorded), 0), 0);
    }
  };
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "indexed by the scanner" : "found before the scanner's merge");
    TempDir dir("glinto-disk");
    // Holds 1200 bytes but records 5000; this mismatch is what gives the cut image away.
    store(dir, "https://images.example/cut", whole.substr(0, 1200), "5000");
    store(dir, "https://images.example/whole", whole, "5000");
    store(dir, "https://images.example/unrecorded", whole, nullptr);
    use_plenty_of_room(merged ? std::nullopt : std::optional<std::chrono::milliseconds>(60s));
    DiskCachePtr cache = open_cache(dir);
    if (merged) {
      ASSERT_TRUE(wait_until([&] { return look_up(cache.get(), "https://images.example/other"), cache->merged; }, 20s));
    }
    int32_t status = -1;
    look_up(cache.get(), "https://images.example/cut", &status);
    EXPECT_EQ(status, HTTPREQUEST_STATUS_CREATED) << "the cut image is a miss";
    EXPECT_FALSE(exists(dir.file("cache/" + name_of("https://images.example/cut")))) << "and is deleted";
    // Counted as discarded only when the scanner had indexed the file. Met directly on disk it was
    // never an entry, so the count stays 0.
    EXPECT_EQ(staticimagediskcache_telemetry(cache.get()).word[IMAGECACHE_STAT_DISCARDED], merged ? 1u : 0u);
    // The status still holds CREATED from the miss above, so SUCCEEDED can only come from this
    // lookup.
    look_up(cache.get(), "https://images.example/whole", &status);
    EXPECT_EQ(status, HTTPREQUEST_STATUS_SUCCEEDED) << "a whole image of the recorded length is served";
    look_up(cache.get(), "https://images.example/unrecorded", &status);
    EXPECT_EQ(status, HTTPREQUEST_STATUS_SUCCEEDED) << "as are images stored before lengths were recorded";
  }
}

}  // namespace
}  // namespace glinto::test::disk
