// The memory cache in front of an environment's photo pool, against nginx on loopback.
//
//   imagecache_memory_bench [images] [image bytes] [hit passes]
//
// Starts nginx (tools/fixtures) serving one file, then, through a started environment
// with the photo cache enabled (memory only), each image a distinct URL:
//  1. every image fetched from the network and stored in memory: requests per second and
//     the heap used per cached entry beyond the image bytes;
//  2. the same requests answered from memory: requests per second (the best of several
//     passes);
//  3. the same requests from the network again, past the cache (hints 2 and 4);
// and the ratio of 2 to 3.
#include <glinto/glinto.h>

#include <cstdio>
#include <cstdlib>

#include "image_pass.h"

using namespace glinto::bench;

int main(int argc, char **argv) {
  int images = argc > 1 ? std::atoi(argv[1]) : 20000;
  size_t imageBytes = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 20480;
  int hitPasses = argc > 3 ? std::atoi(argv[3]) : 10;
  NginxProcess server;
  if (!server.start("img.jpg", imageBytes)) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  glintoEnv *env = glintoEnv_create();
  if (!env || glintoEnv_start(env) != 0) return 1;
  uint64_t room = static_cast<uint64_t>(images) * imageBytes * 2;
  int32_t limit = room > INT32_MAX ? INT32_MAX : static_cast<int32_t>(room);
  if (glintoEnv_enablePhotoCache(env, limit, -1, 0, nullptr) != 0) return 1;
  Counter counter;
  std::printf("memory cache: %d images of %zu bytes through the photo pool, nginx on loopback (HTTP/1.1)\n", images,
              imageBytes);
  // Connections, libcurl's and the pool's own buffers: not counted below.
  counter.run(env, server, 200, CACHEHINT_SKIP_LOOKUP | CACHEHINT_NO_STORE);

  size_t before = heap_in_use();
  Pass stored = counter.run(env, server, images, 0);
  size_t after = heap_in_use();
  imagecachestats s = staticimagecache_telemetry(glintoEnv_getPhotoMemCache(env));
  Pass firstHits, hits;
  for (int i = 0; i < hitPasses; i++) {
    Pass pass = counter.run(env, server, images, 0);
    if (i == 0) firstHits = pass;
    if (i == 0 || pass.seconds < hits.seconds) hits = pass;
  }
  Pass network = counter.run(env, server, images, CACHEHINT_SKIP_LOOKUP | CACHEHINT_NO_STORE);

  report("1. network, stored into memory", stored, images);
  report("2. memory-cache hits, first pass", firstHits, images);
  report("2. memory-cache hits, best pass", hits, images);
  report("3. network, past the cache", network, images);
  std::printf("%-44s %9.1f times faster (first pass %.1f)\n", "hits against network (2 / 3)",
              network.seconds / hits.seconds, network.seconds / firstHits.seconds);
  uint32_t entries = s.word[IMAGECACHE_STAT_ENTRIES];
  double perEntry = entries ? (static_cast<double>(after) - static_cast<double>(before) -
                               static_cast<double>(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_STORED))) /
                                  entries
                            : 0;
  std::printf("%-44s %9.0f bytes (%u entries, %u history records, %u bytes cached)\n",
              "heap per cached entry beyond the image", perEntry, entries, s.word[IMAGECACHE_STAT_HISTORY],
              s.word[IMAGECACHE_STAT_SIZE]);
  glintoEnv_stop(env);
  glintoEnv_release(env);
  return 0;
}
