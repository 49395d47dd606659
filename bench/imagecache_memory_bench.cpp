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
#include <malloc.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glinto/glinto.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

uint16_t free_port() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  uint16_t port = 0;
  if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

bool accepts(uint16_t port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// nginx over a temporary directory holding img.jpg, stopped with its process group.
class NginxProcess {
 public:
  bool start(size_t imageBytes) {
    char pattern[] = "/tmp/glinto-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    std::string fixtures = std::string(GLINTO_SOURCE_DIR) + "/tools/fixtures";
    if (std::system(("sh " + fixtures + "/make-certs.sh " + dir_ + "/certs >/dev/null 2>&1").c_str()) != 0)
      return false;
    std::system(("mkdir -p " + dir_ + "/www").c_str());
    std::ofstream(dir_ + "/www/img.jpg") << std::string(imageBytes, 'i');
    std::vector<uint16_t> ports = {free_port(), free_port(), free_port(), free_port()};
    httpPort_ = ports[3];
    std::vector<std::string> args = {"sh", fixtures + "/nginx.sh", dir_, dir_ + "/certs", dir_ + "/www"};
    for (uint16_t p : ports) args.push_back(std::to_string(p));
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      std::vector<char *> argv;
      for (auto &a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv("/bin/sh", argv.data());
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      if (accepts(httpPort_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~NginxProcess() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }
  std::string url(int i) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + "/img.jpg?i=" + std::to_string(i);
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  uint16_t httpPort_ = 0;
};

struct Pass {
  double seconds = 0;
  int fromCache = 0;
  int failures = 0;
};

// Counts completions of one pass; the user callback runs on the looper thread.
class Counter {
 public:
  static int32_t callback(glintoEnv *, httprequest *request, json_t *, void *userData) {
    auto *self = static_cast<Counter *>(userData);
    if (httprequest_getcode(request) != 200) self->failures_++;
    if (httprequest_fromcache(request)) self->fromCache_++;
    if (++self->done_ == self->total_) {
      std::lock_guard lock(self->mutex_);
      self->finished_.notify_all();
    }
    return 0;
  }
  Pass run(glintoEnv *env, const NginxProcess &server, int images, int32_t hints) {
    done_ = fromCache_ = failures_ = 0;
    total_ = images;
    std::vector<std::string> urls;
    for (int i = 0; i < images; i++) urls.push_back(server.url(i));
    auto start = Clock::now();
    for (const std::string &url : urls)
      if (!glintoEnv_getPhotoByUrl(env, url.c_str(), hints, -1, &Counter::callback, this)) failures_++, total_--;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_.load() >= total_; });
    Pass pass;
    pass.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    pass.fromCache = fromCache_;
    pass.failures = failures_;
    return pass;
  }

 private:
  std::atomic<int> done_{0}, fromCache_{0}, failures_{0};
  int total_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
};

size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void report(const char *what, const Pass &pass, int images) {
  std::printf("%-44s %9.0f requests/s  (%d in %.3f s, %d from cache, %d failed)\n", what, images / pass.seconds,
              images, pass.seconds, pass.fromCache, pass.failures);
}

}  // namespace

int main(int argc, char **argv) {
  int images = argc > 1 ? std::atoi(argv[1]) : 20000;
  size_t imageBytes = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 20480;
  int hitPasses = argc > 3 ? std::atoi(argv[3]) : 10;
  NginxProcess server;
  if (!server.start(imageBytes)) {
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
