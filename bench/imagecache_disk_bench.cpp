// The disk cache through an environment's photo pool, against nginx on loopback, and the
// disk cache's start-up on a directory that already holds many images.
//
//   imagecache_disk_bench [images] [image bytes] [hit passes] [stored files]
//
// 1. every image fetched from the network and stored on disk (the disk cache alone is the
//    photo pool's cacher, so that every later hit is a disk hit);
// 2. the same requests answered from disk: requests per second (first and best pass);
// 3. the same requests from the network again, past the caches (hints 2 and 4);
// and the ratio of 2 to 3. Then a directory holding [stored files] images: the time of
// the first lookup (start-up on the driving thread), the time until the scanner's index
// is merged, and the heap used per indexed entry.
#include <unistd.h>

#include <glinto/glinto.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "image_pass.h"
#include "imagecache/disk_cache.h"

using namespace glinto::bench;

namespace {

std::string make_temp_dir() {
  char pattern[] = "/tmp/glinto-bench-disk-XXXXXX";
  return mkdtemp(pattern) ? pattern : "";
}

void no_answer(httprequest *, int32_t, void *) {}

// One lookup of a URL the cache does not hold, as the pool would make it.
void poke(staticimagediskcache *cache) {
  httprequest *request = httprequest_create("http://127.0.0.1:9/not-stored.jpg");
  cacher *self = staticimagediskcache_cacher(cache);
  self->lookup(self, request, no_answer, nullptr);
  httprequest_release(request);
}

// A directory of files stored images, then a new cache on it.
int start_up(int files) {
  std::string dir = make_temp_dir();
  if (dir.empty()) return 1;
  std::system(("mkdir -p " + dir + "/cache").c_str());
  std::string image(2048, 'i');
  uint64_t total = 0;
  for (int i = 0; i < files; i++) {
    char name[glinto::imagecache::kNameSize];
    glinto::imagecache::disk_name(("http://images.example/" + std::to_string(i)).c_str(), name);
    std::ofstream(dir + "/cache/" + name) << image;
    total += image.size();
  }
  std::ofstream(dir + "/size") << total;

  size_t before = heap_in_use();
  auto start = Clock::now();
  staticimagediskcache *cache = staticimagediskcache_create(dir.c_str(), 100u << 20, 0, 0, 1, nullptr);
  poke(cache);
  double startUp = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  while (!cache->merged) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    poke(cache);
  }
  double merged = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  size_t after = heap_in_use();
  imagecachestats s = staticimagediskcache_telemetry(cache);
  uint32_t entries = s.word[IMAGECACHE_STAT_ENTRIES];
  std::printf("disk cache start-up over %d stored files of %zu bytes (page cache warm)\n", files, image.size());
  std::printf("%-44s %9.2f ms\n", "first lookup (start-up on the driving thread)", startUp);
  std::printf("%-44s %9.1f ms  (%u entries indexed, %u bytes)\n", "start-up to merged index", merged, entries,
              s.word[IMAGECACHE_STAT_SIZE]);
  std::printf("%-44s %9.0f bytes (%u history records)\n", "heap per indexed entry",
              entries ? (static_cast<double>(after) - static_cast<double>(before)) / entries : 0.0,
              s.word[IMAGECACHE_STAT_HISTORY]);
  staticimagediskcache_release(cache);
  std::system(("rm -rf " + dir).c_str());
  return entries == static_cast<uint32_t>(files) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  int images = argc > 1 ? std::atoi(argv[1]) : 5000;
  size_t imageBytes = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 20480;
  int hitPasses = argc > 3 ? std::atoi(argv[3]) : 5;
  int files = argc > 4 ? std::atoi(argv[4]) : 10000;
  NginxProcess server;
  if (!server.start("img.jpg", imageBytes)) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  std::string dir = make_temp_dir();
  glintoEnv *env = glintoEnv_create();
  if (dir.empty() || !env || glintoEnv_start(env) != 0) return 1;
  uint64_t room = static_cast<uint64_t>(images) * imageBytes * 2;
  uint32_t limit = room > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(room);
  staticimagediskcache *disk = staticimagediskcache_create(dir.c_str(), limit, 0, 0, 1, nullptr);
  if (!disk || httppool_setcacher(glintoEnv_getPhotoPool(env), staticimagediskcache_cacher(disk)) != 0) return 1;
  Counter counter;
  std::printf("disk cache: %d images of %zu bytes through the photo pool, nginx on loopback (HTTP/1.1)\n", images,
              imageBytes);
  counter.run(env, server, 200, CACHEHINT_SKIP_LOOKUP | CACHEHINT_NO_STORE);

  auto storeStart = Clock::now();
  Pass stored = counter.run(env, server, images, 0);
  // Each store is synced before its rename, on the cache's commit thread: the stores are
  // whole on disk only once that thread is done.
  glinto::imagecache::disk_settle(disk);
  double committed = std::chrono::duration<double>(Clock::now() - storeStart).count();
  Pass firstHits, hits;
  for (int i = 0; i < hitPasses; i++) {
    Pass pass = counter.run(env, server, images, 0);
    if (i == 0) firstHits = pass;
    if (i == 0 || pass.seconds < hits.seconds) hits = pass;
  }
  Pass network = counter.run(env, server, images, CACHEHINT_SKIP_LOOKUP | CACHEHINT_NO_STORE);
  imagecachestats s = staticimagediskcache_telemetry(disk);

  report("1. network, stored on disk", stored, images);
  std::printf("%-44s %9.0f stores/s  (%d in %.3f s)\n", "1. the same until every store is synced", images / committed,
              images, committed);
  report("2. disk-cache hits, first pass", firstHits, images);
  report("2. disk-cache hits, best pass", hits, images);
  report("3. network, past the caches", network, images);
  std::printf("%-44s %9.1f times faster (first pass %.1f)\n", "disk hits against network (2 / 3)",
              network.seconds / hits.seconds, network.seconds / firstHits.seconds);
  std::printf("%-44s %9u (%u bytes on disk)\n", "disk entries", s.word[IMAGECACHE_STAT_ENTRIES],
              s.word[IMAGECACHE_STAT_SIZE]);
  glintoEnv_stop(env);
  glintoEnv_release(env);
  staticimagediskcache_release(disk);
  std::system(("rm -rf " + dir).c_str());
  std::printf("\n");
  return start_up(files);
}
