// The disk cache across processes: a later run finds what an earlier one stored, before
// and after its scanner's index is merged, and a run killed in the middle of a download
// leaves nothing that a later run would serve.
#include <gtest/gtest.h>

#include <glinto/http/settings.h>

#include <signal.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <sstream>

#include "imagecache/disk_fixture.h"

namespace glinto::test::disk {
namespace {

using namespace std::chrono_literals;

// Each test here runs the disk cache in two processes that share one directory. The constants of
// type RegisterChildRole register the roles during static initialisation, and a test starts one as
// a child, giving it the directory and the CA file. In the first test the parent stores images and
// the child looks them up, sending its findings back as key=value lines. In the second the child
// is killed in mid-download and the parent opens what it left. The cache's scanDone flag is read
// under the cache's mutex, because the scanner works on another thread.
bool scan_handed_over(staticimagediskcache *cache) {
  std::lock_guard lock(cache->mutex);
  return cache->scanDone;
}

// A later run of the app: one lookup while its scanner is still at work, one after.
const RegisterChildRole later_run("later-run", [](const std::map<std::string, std::string> &args) {
  httpsettings_init();
  httpsettings_set_cabundle(args.at("ca").c_str());
  // A slow scanner, so that the first lookup certainly comes before its merge.
  use_plenty_of_room(std::chrono::milliseconds(100));
  // Locals are destroyed in reverse order, so the pool, which uses this cache's cacher, goes
  // before the cache does.
  DiskCachePtr cache(staticimagediskcache_create(args.at("dir").c_str(), 100 * MiB, 0, 0, 1, nullptr));
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  Result before = pool.get(args.at("first"));
  report("before.merged", std::to_string(cache->merged));
  report("before.fromcache", std::to_string(before.fromCache));
  report("before.sha1", sha1(before.body));
  report("before.stored", std::to_string(staticimagediskcache_telemetry(cache.get()).word[IMAGECACHE_STAT_STORED]));
  // This waits for the scanner's hand-over, not for the merge. The merge is expected during the
  // next lookup, so after.merged is read only once the second get has returned.
  if (!wait_until([&] { return scan_handed_over(cache.get()); }, 30s)) report("error", "the scanner never finished");
  Result after = pool.get(args.at("second"));
  imagecachestats stats = staticimagediskcache_telemetry(cache.get());
  report("after.merged", std::to_string(cache->merged));
  report("after.fromcache", std::to_string(after.fromCache));
  report("after.sha1", sha1(after.body));
  report("after.stored", std::to_string(stats.word[IMAGECACHE_STAT_STORED]));
  report("after.entries", std::to_string(stats.word[IMAGECACHE_STAT_ENTRIES]));
  // Comes last, so a child that died on the way leaves this key out of its report.
  report("done", "1");
  return 0;
});

// A run that is killed while its download hangs half-way.
const RegisterChildRole killed_run("killed-run", [](const std::map<std::string, std::string> &args) {
  httpsettings_init();
  httpsettings_set_cabundle(args.at("ca").c_str());
  use_plenty_of_room();
  DiskCachePtr cache(staticimagediskcache_create(args.at("dir").c_str(), 100 * MiB, 0, 0, 1, nullptr));
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  report("started", "1");
  pool.get(args.at("url"));
  report("finished", "1");
  return 0;
});

class DiskCacheRestart : public DiskServiceTest {
 protected:
  // The expected after.stored and after.entries of 4 in the first test rest on this count.
  static void SetUpTestSuite() { start_service({{&urls_, 4, "z"}}); }

  // Only starts the child and returns an empty map; the test then collects the report with
  // child_report or kills the child. A failed start is an EXPECT because ASSERT needs a function
  // that returns void.
  std::map<std::string, std::string> run_child(const std::string &role, std::map<std::string, std::string> args) {
    args["ca"] = service_->ca_file();
    args["dir"] = dir_.path();
    std::string why;
    EXPECT_TRUE(start_child(child_, role, args, &why)) << why;
    return {};
  }

  static inline std::vector<std::string> urls_;
  Subprocess child_;
};

TEST_F(DiskCacheRestart, ALaterProcessHitsFromDiskBeforeAndAfterTheMerge) {
  std::vector<Result> stored;
  {
    // The block releases pool and cache before the child opens the same directory.
    DiskCachePtr cache(staticimagediskcache_create(dir_.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
    PhotoPool pool(staticimagediskcache_cacher(cache.get()));
    stored = pool.get(urls_);
  }
  ASSERT_EQ(list_dir(dir_.file("cache")).size(), urls_.size());

  int64_t mark = service_->last_seq();
  run_child("later-run", {{"first", urls_[0]}, {"second", urls_[1]}});
  auto got = child_report(child_, 60s);
  // Stopped ahead of the ASSERT, which would leave the test body early on failure.
  int status = child_.stop();
  ASSERT_EQ(got["done"], "1") << got["error"] << " (child status " << status << ")";
  EXPECT_EQ(got["before.merged"], "0");
  EXPECT_EQ(got["before.fromcache"], "1") << "a file the index does not know yet is loaded directly";
  EXPECT_EQ(got["before.sha1"], sha1(stored[0].body));
  EXPECT_EQ(got["before.stored"], "1") << "and adopted";
  EXPECT_EQ(got["after.merged"], "1");
  EXPECT_EQ(got["after.fromcache"], "1");
  EXPECT_EQ(got["after.sha1"], sha1(stored[1].body));
  // One file adopted by the first lookup plus the three others from the scan makes 4; the adopted
  // one must not count twice.
  EXPECT_EQ(got["after.stored"], "4") << "the merge adds the scanned files not indexed yet";
  EXPECT_EQ(got["after.entries"], "4");
  EXPECT_EQ(network_hits(*service_, mark, urls_[0]) + network_hits(*service_, mark, urls_[1]), 0);
}

TEST_F(DiskCacheRestart, AKilledDownloadIsNeverServedAndTheCacheGoesOn) {
  const std::string &url = urls_[2];
  // Without a cacher the reference copy comes from the network and leaves no file in the
  // directory.
  std::string expected = PhotoPool(nullptr).get(url).body;
  ASSERT_GT(expected.size(), 4000u);
  // The fault hits only the next request, so it is armed after the reference fetch and used up by
  // the child; the parent's later download runs normally.
  ASSERT_TRUE(arm_image_fault(*service_, url, "stall", 60000, 3000));
  run_child("killed-run", {{"url", url}});
  std::string partial = dir_.file("tmp/" + name_of(url));
  struct stat st {};
  ASSERT_TRUE(wait_until([&] { return ::stat(partial.c_str(), &st) == 0 && st.st_size >= 3000; }, 30s))
      << "the download never got half-way";
  ::kill(child_.pid(), SIGKILL);
  child_.stop();
  EXPECT_EQ(mode_of(cache_file(dir_.path(), url)), -1) << "an unfinished download never reaches cache/";

  int64_t mark = service_->last_seq();
  DiskCachePtr cache(staticimagediskcache_create(dir_.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  Result first = pool.get(url);
  EXPECT_FALSE(first.fromCache);
  EXPECT_EQ(first.code, 200);
  EXPECT_EQ(first.body, expected);
  EXPECT_EQ(network_hits(*service_, mark, url), 1);
  EXPECT_TRUE(list_dir(dir_.file("tmp")).empty()) << "the partial file was set aside";
  // Polled, unlike tmp/ above, because the trash is emptied on a background thread.
  EXPECT_TRUE(wait_until([&] { return list_dir(dir_.file("trash")).empty(); }, 20s));
  EXPECT_EQ(read_file(cache_file(dir_.path(), url)), expected);
  Result again = pool.get(url);
  EXPECT_TRUE(again.fromCache);
  EXPECT_EQ(again.body, expected);
}

}  // namespace
}  // namespace glinto::test::disk
