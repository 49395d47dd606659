// A cache directory where writes fail: downloads still complete from the network, and
// nothing incomplete is ever stored. Each case runs in a child process, which may limit
// its own file sizes or see the directory through a read-only mount.
#include <gtest/gtest.h>

#include <glinto/http/settings.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "imagecache/disk_fixture.h"

namespace glinto::test::disk {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> split(const std::string &text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Every URL twice through a disk cache on the directory, reported per round and URL.
int fetch_twice(const std::map<std::string, std::string> &args) {
  httpsettings_init();
  httpsettings_set_cabundle(args.at("ca").c_str());
  use_plenty_of_room();
  DiskCachePtr cache(staticimagediskcache_create(args.at("dir").c_str(), 100 * MiB, 0, 0, 1, nullptr));
  PhotoPool pool(staticimagediskcache_cacher(cache.get()));
  std::vector<std::string> urls = split(args.at("urls"));
  for (int round = 0; round < 2; round++) {
    std::vector<Result> results = pool.get(urls);
    for (size_t i = 0; i < results.size(); i++) {
      std::string key = std::to_string(round) + "." + std::to_string(i);
      report(key + ".code", std::to_string(results[i].code));
      report(key + ".sha1", sha1(results[i].body));
      report(key + ".fromcache", std::to_string(results[i].fromCache));
    }
  }
  report("done", "1");
  return 0;
}

// Files beyond a size cannot be written, as on a full disk.
const RegisterChildRole full_disk("full-disk", [](const std::map<std::string, std::string> &args) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlim_t limit = std::stoul(args.at("limit"));
  struct rlimit files = {limit, limit};
  if (::setrlimit(RLIMIT_FSIZE, &files) != 0) {
    report("skip", "cannot limit file sizes");
    return 0;
  }
  return fetch_twice(args);
});

// The directory is seen through a read-only mount (as root, in a mount namespace of the
// child's own), or has its write permissions taken away.
const RegisterChildRole read_only("read-only", [](const std::map<std::string, std::string> &args) {
  const std::string &dir = args.at("dir");
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      report("skip", "no read-only mount here");
      return 0;
    }
  } else {
    for (const char *sub : {"/cache", "/tmp", "/trash", ""}) ::chmod((dir + sub).c_str(), 0500);
  }
  return fetch_twice(args);
});

class DiskCacheFaults : public DiskServiceTest {
 protected:
  static void SetUpTestSuite() { start_service({{&small_, 2, "s"}, {&big_, 2, "c"}}); }
  void SetUp() override {
    DiskServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const std::string &url : small_) expected_[url] = PhotoPool(nullptr).get(url).body;
    for (const std::string &url : big_) expected_[url] = PhotoPool(nullptr).get(url).body;
  }

  // Runs the role on the URLs; its report, or empty after a skip (already announced).
  std::map<std::string, std::string> run(const std::string &role, const std::vector<std::string> &urls,
                                         std::map<std::string, std::string> args = {}) {
    std::string list;
    for (const std::string &url : urls) list += url + " ";
    args["urls"] = list;
    args["ca"] = service_->ca_file();
    args["dir"] = dir_.path();
    Subprocess child;
    std::string why;
    EXPECT_TRUE(start_child(child, role, args, &why)) << why;
    auto got = child_report(child, 60s);
    int status = child.stop();
    EXPECT_TRUE(got.count("skip") || got["done"] == "1") << "child status " << status;
    return got;
  }

  // Every request of both rounds completed from the network or the cache with the image.
  void expect_whole_images(std::map<std::string, std::string> &got, const std::vector<std::string> &urls) {
    for (int round = 0; round < 2; round++) {
      for (size_t i = 0; i < urls.size(); i++) {
        std::string key = std::to_string(round) + "." + std::to_string(i);
        EXPECT_EQ(got[key + ".code"], "200") << key;
        EXPECT_EQ(got[key + ".sha1"], sha1(expected_[urls[i]])) << key;
      }
    }
  }

  // What is in cache/ is whole images, and tmp/ holds no download.
  void expect_nothing_corrupt() {
    for (const std::string &name : list_dir(dir_.file("cache"))) {
      auto found = std::find_if(expected_.begin(), expected_.end(),
                                [&](const auto &item) { return name_of(item.first) == name; });
      ASSERT_NE(found, expected_.end()) << "unknown file " << name;
      EXPECT_EQ(dir_.read("cache/" + name), found->second) << "stored image of " << found->first;
    }
    for (const std::string &name : list_dir(dir_.file("tmp"))) EXPECT_EQ(name, "size") << "left in tmp";
  }

  static inline std::vector<std::string> small_, big_;
  std::map<std::string, std::string> expected_;
};

TEST_F(DiskCacheFaults, FullDiskStoresOnlyWholeImages) {
  size_t smallest = std::min(expected_[big_[0]].size(), expected_[big_[1]].size());
  size_t largest = std::max(expected_[small_[0]].size(), expected_[small_[1]].size());
  ASSERT_LT(largest + 100, smallest);
  std::vector<std::string> urls = {big_[0], small_[0], big_[1], small_[1]};
  auto got = run("full-disk", urls, {{"limit", std::to_string((largest + smallest) / 2)}});
  if (got.count("skip")) GTEST_SKIP() << got["skip"];
  expect_whole_images(got, urls);
  EXPECT_EQ(got["1.0.fromcache"], "0") << "a download that could not be written is fetched again";
  EXPECT_EQ(got["1.1.fromcache"], "1") << "the images that fit are stored";
  EXPECT_EQ(got["1.2.fromcache"], "0");
  EXPECT_EQ(got["1.3.fromcache"], "1");
  expect_nothing_corrupt();
  EXPECT_EQ(list_dir(dir_.file("cache")).size(), 2u);
}

TEST_F(DiskCacheFaults, ReadOnlyDirectoryLeavesTheCacheAside) {
  {
    DiskCachePtr cache(staticimagediskcache_create(dir_.path().c_str(), 100 * MiB, 0, 0, 1, nullptr));
    PhotoPool(staticimagediskcache_cacher(cache.get())).get(small_[0]);
  }
  std::vector<std::string> before = list_dir(dir_.file("cache"));
  ASSERT_EQ(before.size(), 1u);
  std::string size = dir_.read("size");
  std::vector<std::string> urls = {small_[0], big_[0]};
  auto got = run("read-only", urls);
  for (const char *sub : {"", "/cache", "/tmp", "/trash"}) ::chmod((dir_.path() + sub).c_str(), 0700);
  if (got.count("skip")) GTEST_SKIP() << got["skip"];
  expect_whole_images(got, urls);
  EXPECT_EQ(list_dir(dir_.file("cache")), before);
  EXPECT_EQ(dir_.read("size"), size);
  expect_nothing_corrupt();
}

}  // namespace
}  // namespace glinto::test::disk
