// Upload and checksum figures, in one run against one loopback server.
//
//   upload_bench [upload MiB, default 256] [checksum MiB, default 1024] [rounds, default 7] [dir]
//
// The server is a sink on 127.0.0.1 started by this program: plain HTTP/1.1, one thread per
// connection, it reads every request body in 1 MiB reads, checks its length against the
// Content-Length, answers 100 Continue when asked and replies with a small upload reply. It keeps
// nothing, so the figures are the clients'. Plain HTTP keeps TLS costs (the same for both) out.
//  1. a form upload of the file through glintoUploadFile against `curl -s -F photo=@file` to the
//     same URL: MiB/s, and the ratio;
//  2. the same file as a resumable upload in 8 MiB ranges (glintoResumableUploadTransferFile),
//     one range after the other, and all ranges queued at once: MiB/s and the ratio to curl;
//  3. the content checksum (MD5) of a file through glintoUploadComputeFileChecksum against
//     `md5sum`, both from the page cache: for a file that is no JPEG (digested whole) and for a
//     JPEG-shaped one (markers walked, the scan data searched for its end): MiB/s and the ratios.
// The rounds pair the two sides and turn which goes first; each ratio is taken within a round
// and given as median [min - max] over the rounds. curl's figure is its own transfer time
// (-w %{time_total}), without its process start-up.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glinto/glinto.h>

#include "measure.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using glinto::bench::Clock;
using glinto::bench::since;
using glinto::bench::Spread;
constexpr double kMiB = 1024.0 * 1024.0;

// The sink server.
class Sink {
 public:
  Sink() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
      std::perror("sink");
      std::exit(1);
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~Sink() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    for (auto &t : workers_) t.join();
  }
  uint16_t port() const { return port_; }
  uint64_t body_bytes() const { return body_bytes_; }
  uint64_t bad_requests() const { return bad_; }

 private:
  void accept_loop() {
    while (!stopping_) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (stopping_) return;
        continue;
      }
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::vector<char> buffer(1 << 20);
    std::string head;
    for (;;) {
      // Header block.
      size_t end;
      while ((end = head.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) return finish(fd);
        head.append(buffer.data(), static_cast<size_t>(got));
      }
      std::string headers = head.substr(0, end + 4);
      std::string rest = head.substr(end + 4);
      long long length = 0;
      bool expect = false;
      for (size_t at = 0; (at = headers.find("\r\n", at)) != std::string::npos;) {
        at += 2;
        if (strncasecmp(headers.c_str() + at, "content-length:", 15) == 0)
          length = std::atoll(headers.c_str() + at + 15);
        if (strncasecmp(headers.c_str() + at, "expect: 100-continue", 20) == 0) expect = true;
      }
      if (expect) ::send(fd, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
      long long received = static_cast<long long>(std::min<size_t>(rest.size(), static_cast<size_t>(length)));
      head = rest.substr(static_cast<size_t>(received));
      while (received < length) {
        ssize_t got = ::recv(
            fd, buffer.data(),
            static_cast<size_t>(std::min<long long>(length - received, static_cast<long long>(buffer.size()))), 0);
        if (got <= 0) {
          bad_++;
          return finish(fd);
        }
        received += got;
      }
      body_bytes_ += static_cast<uint64_t>(received);
      static const char kBody[] =
          "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n<photoid>1</photoid>\n</rsp>\n";
      char reply[256];
      int n = std::snprintf(reply, sizeof reply,
                            "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: %zu\r\n\r\n%s",
                            sizeof kBody - 1, kBody);
      ::send(fd, reply, static_cast<size_t>(n), MSG_NOSIGNAL);
    }
  }
  void finish(int fd) { ::close(fd); }

  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> body_bytes_{0}, bad_{0};
  std::thread acceptor_;
  std::vector<std::thread> workers_;  // joined at destruction; the bench opens few connections
};

struct Waiter {
  std::mutex mutex;
  std::condition_variable done;
  int pending = 0;
  int failed = 0;
  static int32_t callback(glintoEnv *, httprequest *request, json_t *, void *data) {
    auto *w = static_cast<Waiter *>(data);
    std::lock_guard lock(w->mutex);
    if (httprequest_status(request) != HTTPREQUEST_STATUS_SUCCEEDED || httprequest_getcode(request) != 200) w->failed++;
    w->pending--;
    w->done.notify_all();
    return 0;
  }
  void add(int n = 1) {
    std::lock_guard lock(mutex);
    pending += n;
  }
  void wait() {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return pending <= 0; });
  }
};

bool write_random(const std::string &path, size_t bytes, bool jpeg_shaped) {
  int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::mt19937_64 random(1234);
  std::vector<unsigned char> block(1 << 20);
  size_t written = 0;
  auto put = [&](const void *data, size_t n) { return ::write(fd, data, n) == static_cast<ssize_t>(n); };
  if (jpeg_shaped) {
    static const unsigned char kHead[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F', 0, 1, 1, 0,    0,
                                          1,    0,    1,    0,    0,    0xFF, 0xDA, 0x00, 0x08, 1,   1, 0, 0, 0x3F, 0};
    if (!put(kHead, sizeof kHead)) return false;
    written += sizeof kHead;
  }
  while (written + 2 < bytes) {
    for (size_t i = 0; i < block.size(); i += 8) {
      uint64_t v = random();
      std::memcpy(&block[i], &v, 8);
    }
    size_t n = std::min(block.size(), bytes - 2 - written);
    // Entropy-coded data stuffs every 0xFF with a 0x00, as an encoder does.
    if (jpeg_shaped)
      for (size_t i = 0; i + 1 < n; i++)
        if (block[i] == 0xFF) block[i + 1] = 0x00;
    if (jpeg_shaped && n > 0 && block[n - 1] == 0xFF) block[n - 1] = 0xFE;
    if (!put(block.data(), n)) return false;
    written += n;
  }
  static const unsigned char kEnd[] = {0xFF, 0xD9};
  bool ok = put(kEnd, sizeof kEnd);
  return ::close(fd) == 0 && ok;
}

double run_command(const std::string &command) {
  auto start = Clock::now();
  int status = std::system(command.c_str());
  double seconds = since(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return seconds;
}

// curl's own time for the transfer (from its -w %{time_total}): its process start-up and
// libcurl's initialisation are left out.
double curl_transfer_seconds(const std::string &arguments) {
  std::string command = "curl -s -o /dev/null -w '%{time_total}' " + arguments;
  FILE *out = ::popen(command.c_str(), "r");
  double seconds = -1;
  if (out) {
    if (std::fscanf(out, "%lf", &seconds) != 1) seconds = -1;
    int status = ::pclose(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) seconds = -1;
  }
  if (seconds <= 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return seconds;
}

void print_rate(const char *name, double mib, const Spread &seconds) {
  std::printf("   %-24s %8.1f MiB/s  (median %.3f s [%.3f - %.3f])\n", name, mib / seconds.median(), seconds.median(),
              seconds.min(), seconds.max());
}

void print_ratio(const char *name, const Spread &ratio) {
  std::printf("   %-24s %8.3f  [%.3f - %.3f]\n", name, ratio.median(), ratio.min(), ratio.max());
}

}  // namespace

int main(int argc, char **argv) {
  size_t upload_mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  size_t checksum_mib = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1024;
  int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
  std::string dir = argc > 4 ? argv[4] : "/tmp";
  std::string upload_path = dir + "/glinto-upload-bench.bin";
  std::string plain_path = dir + "/glinto-checksum-bench.bin";
  std::string jpeg_path = dir + "/glinto-checksum-bench.jpg";
  size_t upload_bytes = upload_mib << 20;
  std::printf("making files in %s ...\n", dir.c_str());
  if (!write_random(upload_path, upload_bytes, false) || !write_random(plain_path, checksum_mib << 20, false) ||
      !write_random(jpeg_path, checksum_mib << 20, true)) {
    std::perror("files");
    return 1;
  }

  Sink sink;
  std::string base = "http://127.0.0.1:" + std::to_string(sink.port());
  glintoEnv *env = glintoEnv_create();
  glintoEnv_lock(env);
  glintoEnv_setUploadEndpoint(env, (base + "/services/upload/").c_str());
  glintoEnv_setResumableUploadEndpoint(env, (base + "/services/resumable/upload/").c_str());
  // Signed as for a real user: the sink checks nothing, but the work is the same.
  glintoEnv_setApplication(env, "bench-key", "bench-secret");
  glintoEnv_setToken(env, "bench-token", "bench-token-secret");
  glintoEnv_unlock(env);
  glintoEnv_start(env);

  std::printf("\n1. form upload of %zu MiB to %s, %d paired rounds\n", upload_mib, base.c_str(), rounds);
  Spread glinto_s, curl_s, ranges_s, queued_s, vsCurl, rangesVsCurl, queuedVsCurl;
  const int32_t kRange = 8 << 20;
  Waiter waiter;
  auto form_upload = [&] {
    auto start = Clock::now();
    waiter.add();
    if (!glintoUploadFile(env, 0, upload_path.c_str(), "bench.bin", "bench", nullptr, 0, 0, 0, 1, 0, 0, 0, -1,
                          Waiter::callback, &waiter)) {
      std::fprintf(stderr, "upload not queued\n");
      std::exit(1);
    }
    waiter.wait();
    return since(start);
  };
  auto curl_upload = [&] {
    return curl_transfer_seconds("-F 'photo=@" + upload_path + "' '" + base + "/services/upload/'");
  };
  auto ranges = [&](bool queued) {
    auto start = Clock::now();
    for (size_t offset = 0; offset < upload_bytes; offset += kRange) {
      waiter.add();
      if (!glintoResumableUploadTransferFile(env, upload_path.c_str(), (base + "/transfer").c_str(), "bench-id",
                                             static_cast<int32_t>(offset), kRange, -1, Waiter::callback, &waiter))
        std::exit(1);
      if (!queued) waiter.wait();
    }
    waiter.wait();
    return since(start);
  };
  form_upload();  // warm: page cache, connection
  curl_upload();
  for (int round = 0; round < rounds; round++) {
    double g, c;
    if (round % 2 == 0) {
      g = form_upload();
      c = curl_upload();
    } else {
      c = curl_upload();
      g = form_upload();
    }
    double r = ranges(false), q = ranges(true);
    glinto_s.add(g);
    curl_s.add(c);
    ranges_s.add(r);
    queued_s.add(q);
    vsCurl.add(c / g);
    rangesVsCurl.add(c / r);
    queuedVsCurl.add(c / q);
  }
  if (waiter.failed || sink.bad_requests())
    std::printf("   FAILED transfers: %d, short bodies: %llu\n", waiter.failed,
                static_cast<unsigned long long>(sink.bad_requests()));
  double mib = static_cast<double>(upload_bytes) / kMiB;
  print_rate("glintoUploadFile", mib, glinto_s);
  print_rate("curl -F photo=@file", mib, curl_s);
  print_ratio("ratio glinto/curl", vsCurl);
  std::printf("\n2. resumable upload of the same file in 8 MiB ranges\n");
  print_rate("one range at a time", mib, ranges_s);
  print_ratio("ratio to curl -F", rangesVsCurl);
  print_rate("all ranges queued", mib, queued_s);
  print_ratio("ratio to curl -F", queuedVsCurl);
  glintoEnv_stop(env);
  glintoEnv_release(env);

  std::printf("\n3. content checksum (MD5) of %zu MiB, from the page cache\n", checksum_mib);
  for (const std::string &path : {plain_path, jpeg_path}) {
    Spread md5sum_s, checksum_s, ratio;
    run_command("md5sum '" + path + "' > /dev/null");  // into the page cache
    char hex[NDIGEST_MD5_HEX_SIZE] = "";
    auto checksum = [&] {
      Ndigest *digest = Ndigest_create(NDIGEST_MD5);
      auto start = Clock::now();
      int ok = glintoUploadComputeFileChecksum(path.c_str(), digest);
      double seconds = since(start);
      Ndigest_hex(digest, hex);
      Ndigest_release(digest);
      if (ok != 1) {
        std::fprintf(stderr, "no checksum for %s\n", path.c_str());
        std::exit(1);
      }
      return seconds;
    };
    for (int round = 0; round < rounds; round++) {
      double m, g;
      if (round % 2 == 0) {
        m = run_command("md5sum '" + path + "' > /dev/null");
        g = checksum();
      } else {
        g = checksum();
        m = run_command("md5sum '" + path + "' > /dev/null");
      }
      md5sum_s.add(m);
      checksum_s.add(g);
      ratio.add(m / g);
    }
    if (path == plain_path) {
      // The whole-file digest must be md5sum's.
      std::string expected(32, '?');
      if (FILE *out = ::popen(("md5sum '" + path + "'").c_str(), "r")) {
        if (std::fread(expected.data(), 1, 32, out) != 32) expected.assign(32, '?');
        ::pclose(out);
      }
      if (expected != hex) {
        std::fprintf(stderr, "checksum %s differs from md5sum's %s\n", hex, expected.c_str());
        return 1;
      }
    }
    double size = static_cast<double>(checksum_mib);
    std::printf("   %s (%s)\n", path == plain_path ? "no JPEG, digested whole" : "JPEG, scan data only", hex);
    print_rate("  glinto checksum", size, checksum_s);
    print_rate("  md5sum (whole file)", size, md5sum_s);
    print_ratio("  ratio glinto/md5sum", ratio);
  }
  ::unlink(upload_path.c_str());
  ::unlink(plain_path.c_str());
  ::unlink(jpeg_path.c_str());
  return 0;
}
