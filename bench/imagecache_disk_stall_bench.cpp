// What disk-cache hits cost the thread that drives every transfer: an environment whose
// photo pool has the disk cache alone as its cacher, nginx on loopback.
//
//   imagecache_disk_stall_bench [hits] [image bytes] [probe ms]
//
// 1. [hits] images fetched and stored on disk (stores per second, and until the last one
//    is in cache/);
// 2. [hits] disk hits queued at once: hits per second and the looper's CPU time per hit
//    (best of three passes);
// 3. a probe: one request at a time to nginx through the API pool (the same looper), alone
//    for [probe ms] and then while [hits] disk hits are served: its latency (median, 99th
//    percentile, worst), which is how long other transfers stall behind the hits;
// 4. the same hits from a memory cache: what any cache hit costs the looper, and so the
//    disk cache's own share of 2.
#include <dirent.h>
#include <unistd.h>

#include <glinto/glinto.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "image_pass.h"

using namespace glinto::bench;

namespace {

std::set<int> thread_ids() {
  std::set<int> ids;
  if (DIR *dir = opendir("/proc/self/task")) {
    while (dirent *item = readdir(dir))
      if (item->d_name[0] != '.') ids.insert(std::atoi(item->d_name));
    closedir(dir);
  }
  return ids;
}

// Nanoseconds the thread has run on a CPU.
uint64_t cpu_ns(int tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
  uint64_t ns = 0;
  in >> ns;
  return ns;
}

size_t files_in(const std::string &path) {
  size_t n = 0;
  if (DIR *dir = opendir(path.c_str())) {
    while (dirent *item = readdir(dir)) n += item->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

// One request at a time through another pool of the same looper, until stopped: the
// latency of each.
class Probe {
 public:
  Probe(httppool *pool, std::string url) : pool_(pool), url_(std::move(url)) {}
  void start() {
    stop_ = false;
    thread_ = std::thread([this] { run(); });
  }
  std::vector<double> finish() {
    stop_ = true;
    thread_.join();
    return std::move(latencies_);
  }

 private:
  static int32_t done(httprequest *request) {
    auto *probe = static_cast<Probe *>(httprequest_getprivate(request));
    std::lock_guard lock(probe->mutex_);
    probe->answered_ = true;
    probe->cv_.notify_all();
    return 0;
  }
  void run() {
    while (!stop_) {
      answered_ = false;
      auto start = Clock::now();
      httprequest *request = httprequest_create(url_.c_str());
      httprequest_setprivate(request, this);
      httprequest_setcallback(request, &Probe::done);
      if (httppool_add(pool_, request) != 0) break;
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return answered_; });
      latencies_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  httppool *pool_;
  std::string url_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool answered_ = false;
  std::vector<double> latencies_;
};

void print_latency(const char *what, std::vector<double> v) {
  if (v.empty()) {
    std::printf("%-44s no requests\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  std::printf("%-44s median %7.0f us  p99 %7.0f us  worst %7.0f us  (%zu requests)\n", what, v[v.size() / 2],
              v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back(), v.size());
}

}  // namespace

int main(int argc, char **argv) {
  int hits = argc > 1 ? std::atoi(argv[1]) : 10000;
  size_t imageBytes = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 20480;
  int probeMs = argc > 3 ? std::atoi(argv[3]) : 1000;
  NginxProcess server;
  if (!server.start("img.jpg", imageBytes)) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  char pattern[] = "/tmp/glinto-bench-stall-XXXXXX";
  std::string dir = mkdtemp(pattern) ? pattern : "";
  glintoEnv *env = glintoEnv_create();
  std::set<int> before = thread_ids();
  if (dir.empty() || !env || glintoEnv_start(env) != 0) return 1;
  std::set<int> after = thread_ids();
  int looper = 0;
  for (int id : after)
    if (!before.count(id)) looper = id;
  uint64_t room = static_cast<uint64_t>(hits) * imageBytes * 2;
  staticimagediskcache *disk =
      staticimagediskcache_create(dir.c_str(), room > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(room), 0, 0, 1, nullptr);
  if (!looper || !disk || httppool_setcacher(glintoEnv_getPhotoPool(env), staticimagediskcache_cacher(disk)) != 0)
    return 1;
  std::printf("disk-cache hits and the looper: %d images of %zu bytes, nginx on loopback (HTTP/1.1)\n", hits,
              imageBytes);
  Counter counter;
  counter.run(env, server, 200, CACHEHINT_SKIP_LOOKUP | CACHEHINT_NO_STORE);

  auto start = Clock::now();
  Pass stored = counter.run(env, server, hits, 0);
  while (files_in(dir + "/cache") < static_cast<size_t>(hits) &&
         Clock::now() - start < std::chrono::seconds(600))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  double allStored = std::chrono::duration<double>(Clock::now() - start).count();
  report("1. network, stored on disk", stored, hits);
  std::printf("%-44s %9.0f stores/s  (%zu files in %.3f s)\n", "   until the last file is in cache/",
              hits / allStored, files_in(dir + "/cache"), allStored);

  double bestNs = 0;
  Pass burst;
  for (int round = 0; round < 3; round++) {
    uint64_t cpu0 = cpu_ns(looper);
    Pass pass = counter.run(env, server, hits, 0);
    double ns = static_cast<double>(cpu_ns(looper) - cpu0);
    if (round == 0 || ns < bestNs) bestNs = ns, burst = pass;
  }
  report("2. disk-cache hits, all queued at once", burst, hits);
  std::printf("%-44s %9.2f us per disk hit (best of 3)\n", "   looper CPU", bestNs / hits / 1000);

  Probe probe(glintoEnv_getApiPool(env), server.http_url() + "?probe");
  probe.start();
  std::this_thread::sleep_for(std::chrono::milliseconds(probeMs));
  std::vector<double> alone = probe.finish();
  probe.start();
  Pass probed = counter.run(env, server, hits, 0);
  std::vector<double> during = probe.finish();
  print_latency("3. probe alone", alone);
  print_latency("   probe while the disk hits are served", during);
  report("   the disk hits meanwhile", probed, hits);

  // The floor: what any cache hit costs the looper (pool, request, completion), from a
  // memory cache that answers at once.
  staticimagecache *memory = staticimagecache_create(room > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(room), 1, nullptr);
  if (!memory || httppool_setcacher(glintoEnv_getPhotoPool(env), staticimagecache_cacher(memory)) != 0) return 1;
  counter.run(env, server, hits, 0);
  double memoryNs = 0;
  for (int round = 0; round < 3; round++) {
    uint64_t cpu0 = cpu_ns(looper);
    counter.run(env, server, hits, 0);
    double ns = static_cast<double>(cpu_ns(looper) - cpu0);
    if (round == 0 || ns < memoryNs) memoryNs = ns;
  }
  std::printf("%-44s %9.2f us per memory hit (best of 3): the disk cache's own share is %.2f us\n",
              "4. looper CPU, memory-cache hits", memoryNs / hits / 1000, (bestNs - memoryNs) / hits / 1000);
  httppool_setcacher(glintoEnv_getPhotoPool(env), nullptr);
  glintoEnv_stop(env);
  glintoEnv_release(env);
  staticimagediskcache_release(disk);
  staticimagecache_release(memory);
  std::system(("rm -rf " + dir).c_str());
  return burst.fromCache == hits && probed.fromCache == hits ? 0 : 1;
}
