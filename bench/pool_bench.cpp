// Throughput and wake-up figures of the pool and its looper against nginx on loopback.
//
//   pool_bench [requests] [concurrency] [rounds]
//
// Starts nginx (tools/fixtures) with a throw-away CA, then, over HTTPS with keep-alive:
//  1. the same number of small GETs through httppool + httppoollooper and through a plain
//     libcurl multi loop (with a GET's minimal options, and with the options the engine's
//     requests carry), all keeping `concurrency` transfers in flight over at most as many
//     connections: requests per second, their ratios, CPU time per request;
//  2. the same GETs added all at once from the calling thread (the engine only);
//  3. the delay from httppool_add on an idle, started looper to the transfer's start;
//  4. the CPU time a started, idle looper uses in 10 seconds.
#include <curl/curl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <glinto/http.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "nginx_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

using glinto::bench::NginxProcess;

struct Run {
  double seconds = 0;
  double cpu = 0;
  int failures = 0;
};

// libcurl closes a returned connection whenever its cache holds more than the keep-alive
// size, so a cache smaller than the connection limit makes it reconnect (and redo TLS).
long keep_alive(int concurrency) { return std::max(30, concurrency); }

void configure(httppool *pool, int concurrency) {
  httppool_setmaxrequests(pool, concurrency);
  httppool_setmaxconnections(pool, concurrency);
  httppool_setmaxhostconnections(pool, concurrency);
  httppool_setkeepalivepoolsize(pool, static_cast<int32_t>(keep_alive(concurrency)));
}

// The engine: a looper-driven pool; each completion adds the next request (closed loop),
// or all requests are added at once from this thread.
class EngineRun {
 public:
  EngineRun(const std::string &url, int concurrency) : url_(url) {
    pool_ = httppool_create();
    looper_ = httppoollooper_create();
    configure(pool_, concurrency);
    httppoollooper_addPool(looper_, pool_);
    httppoollooper_start(looper_);
  }
  ~EngineRun() {
    httppoollooper_stop(looper_, 1);
    httppoollooper_release(looper_);
    httppool_release(pool_);
  }

  Run closed_loop(int total, int concurrency) {
    begin(total, true);
    for (int i = 0; i < concurrency && i < total; ++i) issue();
    return finish();
  }
  Run burst(int total) {
    begin(total, false);
    for (int i = 0; i < total; ++i) issue();
    return finish();
  }
  httppool *pool() { return pool_; }

 private:
  static int32_t completed(httprequest *r) {
    auto *self = static_cast<EngineRun *>(httprequest_getprivate(r));
    if (httprequest_getcode(r) != 200) self->failures_++;
    int done = ++self->done_;
    if (self->refill_ && self->issued_ < self->total_) self->issue();
    if (done == self->total_) {
      std::lock_guard lock(self->mutex_);
      self->finished_.notify_all();
    }
    return 0;
  }
  void issue() {
    httprequest *r = httprequest_create(url_.c_str());
    httprequest_setprivate(r, this);
    httprequest_setcallback(r, &EngineRun::completed);
    issued_++;
    httppool_add(pool_, r);
  }
  void begin(int total, bool refill) {
    total_ = total;
    done_ = 0;
    issued_ = 0;
    failures_ = 0;
    start_ = Clock::now();
    cpu_ = cpu_seconds();
    refill_ = refill;
  }
  Run finish() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_.load() >= total_; });
    return Run{since(start_), cpu_seconds() - cpu_, failures_.load()};
  }

  std::string url_;
  httppool *pool_;
  httppoollooper *looper_;
  std::atomic<int> issued_{0}, done_{0}, failures_{0};
  int total_ = 0;
  std::atomic<bool> refill_{true};
  Clock::time_point start_;
  double cpu_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
};

size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

int no_progress(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return 0; }
CURLcode no_tls_change(CURL *, void *, void *) { return CURLE_OK; }

// What the engine's requests set besides the URL, the CA and the sink: the same GETs on
// the wire and the same libcurl machinery, without the engine around them.
void request_options(CURL *easy, CURLSH *share) {
  curl_easy_setopt(easy, CURLOPT_SHARE, share);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, no_progress);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "deflate;q=1.0, gzip;q=0.7, identity;q=0.5");
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, no_tls_change);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1024L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 15L);
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
}

// The reference: a minimal libcurl multi loop on this thread with the same limits,
// with only the options a GET needs, or with those the engine's requests carry.
Run plain_multi(const std::string &url, const std::string &ca, int total, int concurrency, bool matched) {
  CURLSH *share = curl_share_init();
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  CURLM *multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(concurrency));
  curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(concurrency));
  curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, keep_alive(concurrency));
  curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
  int issued = 0, done = 0, inFlight = 0, failures = 0;
  auto add = [&] {
    CURL *easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (matched) request_options(easy, share);
    curl_multi_add_handle(multi, easy);
    issued++;
    inFlight++;
  };
  auto start = Clock::now();
  double cpu = cpu_seconds();
  while (done < total) {
    while (inFlight < concurrency && issued < total) add();
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg *m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      CURL *easy = m->easy_handle;
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      if (m->data.result != CURLE_OK || code != 200) failures++;
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      done++;
      inFlight--;
    }
    if (done < total && (inFlight == concurrency || issued == total)) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  Run run{since(start), cpu_seconds() - cpu, failures};
  curl_multi_cleanup(multi);
  curl_share_cleanup(share);
  return run;
}

// A cacher without lookup: its notify marks the moment each transfer is attached.
struct StartWatch {
  cacher record{nullptr, &StartWatch::notify};
  std::atomic<int64_t> startedAt{0};
  static void notify(cacher *c, httprequest *, int32_t event, const char *, int32_t) {
    if (event == CACHER_EVENT_NETWORK)
      reinterpret_cast<StartWatch *>(c)->startedAt = Clock::now().time_since_epoch().count();
  }
};

std::atomic<int> latencyDone{0};
int32_t count_done(httprequest *) {
  latencyDone++;
  return 0;
}

// The median by wall time, with the median CPU time beside it.
Run median(std::vector<Run> runs) {
  std::vector<double> cpu;
  for (const Run &r : runs) cpu.push_back(r.cpu);
  std::sort(cpu.begin(), cpu.end());
  std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
  Run m = runs[runs.size() / 2];
  m.cpu = cpu[cpu.size() / 2];
  for (const Run &r : runs) m.failures = std::max(m.failures, r.failures);
  return m;
}

void print_run(const char *name, int total, const Run &run) {
  std::printf("%-28s %8.0f req/s  %7.1f us CPU/request  (%d requests in %.2f s, %d failed)\n", name,
              total / run.seconds, run.cpu / total * 1e6, total, run.seconds, run.failures);
}

}  // namespace

int main(int argc, char **argv) {
  int total = argc > 1 ? std::atoi(argv[1]) : 20000;
  int concurrency = argc > 2 ? std::atoi(argv[2]) : 8;
  int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  if (total <= 0 || concurrency <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: %s [requests] [concurrency] [rounds]\n", argv[0]);
    return 2;
  }
  NginxProcess nginx;
  if (!nginx.start("small.bin", 1024)) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  httppool_init();
  httpsettings_init();
  httpsettings_set_cabundle(nginx.ca().c_str());
  std::printf("%d HTTPS GETs of 1 KiB, %d in flight over at most %d keep-alive connections\n", total, concurrency,
              concurrency);

  // Rounds alternate which side goes first; the medians damp what else the machine does.
  std::vector<Run> engine, plain, matched, burst;
  {
    EngineRun run(nginx.https_url(), concurrency);
    const std::string url = nginx.https_url(), ca = nginx.ca();
    run.closed_loop(concurrency * 4, concurrency);  // warm: connections and TLS sessions
    plain_multi(url, ca, concurrency * 4, concurrency, false);
    for (int round = 0; round < rounds; ++round) {
      // Each round in another order.
      for (int k = 0; k < 3; ++k) {
        switch ((round + k) % 3) {
          case 0:
            engine.push_back(run.closed_loop(total, concurrency));
            break;
          case 1:
            plain.push_back(plain_multi(url, ca, total, concurrency, false));
            break;
          default:
            matched.push_back(plain_multi(url, ca, total, concurrency, true));
            break;
        }
      }
    }
    burst.push_back(run.burst(total));
  }
  Run e = median(engine), p = median(plain), m = median(matched);
  std::printf("medians of %d rounds:\n", rounds);
  print_run("httppool + looper", total, e);
  print_run("plain loop, minimal options", total, p);
  print_run("plain loop, request options", total, m);
  std::printf("%-28s %8.3f against the minimal loop, %.3f against the loop with the request options\n", "ratio (req/s)",
              p.seconds / e.seconds, m.seconds / e.seconds);
  std::printf("%-28s %8.3f against the minimal loop, %.3f against the loop with the request options\n",
              "CPU ratio (per request)", e.cpu / p.cpu, e.cpu / m.cpu);
  print_run("httppool, all added at once", total, burst[0]);

  // Wake-up: each request is added to a looper that has gone idle (its minute-long wait).
  {
    httppool *pool = httppool_create();
    httppoollooper *looper = httppoollooper_create();
    StartWatch watch;
    httppool_setcacher(pool, &watch.record);
    httppoollooper_addPool(looper, pool);
    httppoollooper_start(looper);
    std::vector<double> delays;
    const int samples = 300;
    for (int i = 0; i < samples; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      httprequest *r = httprequest_create(nginx.https_url().c_str());
      httprequest_setcallback(r, count_done);
      watch.startedAt = 0;
      int64_t added = Clock::now().time_since_epoch().count();
      httppool_add(pool, r);
      while (latencyDone.load() <= i) std::this_thread::sleep_for(std::chrono::microseconds(200));
      delays.push_back((watch.startedAt.load() - added) / 1e3);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%-28s median %.1f us, p99 %.1f us (%d samples)\n", "add -> transfer start", delays[samples / 2],
                delays[samples * 99 / 100], samples);

    // Idle: the looper holds keep-alive connections and has nothing to do.
    double cpu = cpu_seconds();
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::printf("%-28s %.3f ms CPU in %.1f s\n", "idle started looper", (cpu_seconds() - cpu) * 1e3, since(start));
    httppoollooper_stop(looper, 1);
    httppoollooper_release(looper);
    httppool_release(pool);
  }
  return 0;
}
