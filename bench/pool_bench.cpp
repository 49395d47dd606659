// Throughput, cost, memory and wake-up figures of the pool and its looper against nginx
// on loopback.
//
//   pool_bench [requests per round] [concurrency] [rounds]
//   pool_bench --soak [requests] [concurrency]
//   pool_bench --soak-loop|--soak-minimal [requests] [concurrency]
//
// Starts nginx (tools/fixtures) with a throw-away CA, then, over HTTPS (HTTP/2) with
// keep-alive:
//  1. paired rounds of the same small GETs through httppool + httppoollooper and through a
//     plain libcurl multi loop (bench/curl_loop.h), with a GET's minimal options and with
//     the options the engine's requests carry, all keeping `concurrency` transfers in
//     flight over at most as many connections. Each round runs the three sides one after
//     the other, in an order that turns from round to round; the ratios are taken within
//     a round and given as median [min - max] over the rounds, beside wall time, CPU time
//     and user-space instructions per request (every thread of the process; nginx runs in
//     a process of its own and is not counted);
//  2. the same GETs added all at once from the calling thread (the engine only);
//  3. the heap that queued requests hold before they start;
//  4. the delay from httppool_add on an idle, started looper to the transfer's start;
//  5. the CPU time a started, idle looper uses in 10 seconds.
// --soak runs one long closed loop of the engine and prints the heap in use every tenth of
// the way; --soak-loop and --soak-minimal do the same with the plain loops, to tell
// libcurl's own growth from the engine's.
#include <curl/curl.h>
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

#include "curl_loop.h"
#include "measure.h"
#include "nginx_process.h"

namespace {

using glinto::bench::Clock;
using glinto::bench::cpu_seconds;
using glinto::bench::CurlLoop;
using glinto::bench::NginxProcess;
using glinto::bench::since;

void configure(httppool *pool, int concurrency) {
  httppool_setmaxrequests(pool, concurrency);
  httppool_setmaxconnections(pool, concurrency);
  httppool_setmaxhostconnections(pool, concurrency);
  httppool_setkeepalivepoolsize(pool, static_cast<int32_t>(CurlLoop::keep_alive(concurrency)));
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

  // The number that failed.
  int closed_loop(int total, int concurrency) {
    begin(total, true);
    for (int i = 0; i < concurrency && i < total; ++i) issue();
    return finish();
  }
  int burst(int total) {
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
    refill_ = refill;
  }
  int finish() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_.load() >= total_; });
    return failures_.load();
  }

  std::string url_;
  httppool *pool_;
  httppoollooper *looper_;
  std::atomic<int> issued_{0}, done_{0}, failures_{0};
  int total_ = 0;
  std::atomic<bool> refill_{true};
  std::mutex mutex_;
  std::condition_variable finished_;
};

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

using glinto::bench::Run;
using glinto::bench::Spread;

// Per-request figures of one side over the rounds.
struct Side {
  explicit Side(const char *n) : name(n) {}
  const char *name;
  Spread rate, cpu, instructions;
  int failures = 0;
  void add(const Run &run, int total) {
    rate.add(total / run.seconds);
    cpu.add(run.cpu / total * 1e6);
    if (run.instructions >= 0) instructions.add(static_cast<double>(run.instructions) / total / 1e3);
    failures += run.failures;
  }
  void print() const {
    std::printf("%s%s\n", name, failures ? "  (FAILED requests)" : "");
    rate.print("requests per second", "req/s", 0);
    cpu.print("CPU time per request", "us", 1);
    if (!instructions.empty()) instructions.print("user-space instructions per request", "k", 1);
  }
};

// Ratios of the engine to one reference, taken within each round.
struct Versus {
  explicit Versus(const char *n) : name(n) {}
  const char *name;
  Spread rate, cpu, instructions;
  void add(const Run &engine, const Run &other) {
    rate.add(other.seconds / engine.seconds);
    cpu.add(engine.cpu / other.cpu);
    if (engine.instructions > 0 && other.instructions > 0)
      instructions.add(static_cast<double>(engine.instructions) / static_cast<double>(other.instructions));
  }
  void print() const {
    std::printf("engine against %s\n", name);
    rate.print("req/s ratio (engine / loop, >= 1 is faster)", "", 3);
    cpu.print("CPU per request ratio (<= 1 is cheaper)", "", 3);
    if (!instructions.empty()) instructions.print("instructions per request ratio", "", 3);
  }
};

int32_t discard_completion(httprequest *) { return 0; }

// Heap held per queued request: requests added to a pool that nothing drives yet.
void queued_cost(const std::string &url, int count) {
  httppool *pool = httppool_create();
  std::vector<httprequest *> made;
  size_t before = glinto::bench::heap_in_use();
  for (int i = 0; i < count; ++i) {
    httprequest *r = httprequest_create(url.c_str());
    httprequest_setcallback(r, discard_completion);
    httppool_add(pool, r);
  }
  size_t after = glinto::bench::heap_in_use();
  std::printf("%-44s %.0f bytes of heap each (%d requests)\n", "queued request, not started",
              static_cast<double>(after - before) / count, count);
  httppool_release(pool);  // completes them, cancelled
}

enum class Soaked { engine, loop, minimalLoop };

// The engine's closed loop, or one of the plain loops, in tenths.
int soak(const std::string &url, const std::string &ca, int total, int concurrency, Soaked what) {
  EngineRun run(url, concurrency);
  bool loop = what != Soaked::engine;
  CurlLoop reference(url, ca, concurrency, what == Soaked::minimalLoop);
  auto some = [&](int n) { return loop ? reference.run(n) : run.closed_loop(n, concurrency); };
  some(concurrency * 4);
  int step = std::max(1, total / 10);
  std::printf("heap in use during %d requests of the %s, %d in flight\n", total,
              what == Soaked::engine         ? "engine"
              : loop && what == Soaked::loop ? "plain loop with the request options"
                                             : "plain loop with minimal options",
              concurrency);
  size_t first = 0;
  int failures = 0;
  auto start = Clock::now();
  for (int done = 0; done < total; done += step) {
    failures += some(step);
    size_t heap = glinto::bench::heap_in_use();
    if (done == 0) first = heap;
    std::printf("  after %8d: %10zu bytes (%+lld since the first tenth), %.0f req/s\n", done + step, heap,
                static_cast<long long>(heap) - static_cast<long long>(first), (done + step) / since(start));
  }
  if (failures) std::printf("FAILED requests: %d\n", failures);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  Soaked soaked = mode == "--soak-loop"      ? Soaked::loop
                  : mode == "--soak-minimal" ? Soaked::minimalLoop
                                             : Soaked::engine;
  bool soaking = mode == "--soak" || mode == "--soak-loop" || mode == "--soak-minimal";
  int first = soaking ? 2 : 1;
  int total = argc > first ? std::atoi(argv[first]) : soaking ? 1000000 : 20000;
  int concurrency = argc > first + 1 ? std::atoi(argv[first + 1]) : 8;
  int rounds = argc > first + 2 ? std::atoi(argv[first + 2]) : 9;
  if (total <= 0 || concurrency <= 0 || rounds <= 0) {
    std::fprintf(stderr,
                 "usage: %s [requests] [concurrency] [rounds]\n       %s --soak|--soak-loop|--soak-minimal [requests] "
                 "[concurrency]\n",
                 argv[0], argv[0]);
    return 2;
  }
  NginxProcess nginx;
  if (!nginx.start("small.bin", 1024)) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  // Opened after nginx has started: its process is not counted.
  glinto::bench::InstructionCounter counter;
  httppool_init();
  httpsettings_init();
  httpsettings_set_cabundle(nginx.ca().c_str());
  const std::string url = nginx.https_url(), ca = nginx.ca();
  if (soaking) return soak(url, ca, total, concurrency, soaked);

  std::printf("%d HTTPS GETs of 1 KiB per round and side, %d in flight over at most %d keep-alive connections\n", total,
              concurrency, concurrency);
  if (!counter.available()) std::printf("(no instruction counter: perf_event_open refused)\n");
  Side engine("httppool + looper"), minimal("plain loop, minimal options"), matched("plain loop, request options");
  Versus vsMinimal("the minimal loop"), vsMatched("the loop with the request options");
  {
    EngineRun run(url, concurrency);
    CurlLoop minimalLoop(url, ca, concurrency, true), matchedLoop(url, ca, concurrency, false);
    // Warm: connections, TLS sessions, the allocator's free lists.
    run.closed_loop(concurrency * 50, concurrency);
    minimalLoop.run(concurrency * 50);
    matchedLoop.run(concurrency * 50);
    for (int round = 0; round < rounds; ++round) {
      Run e, m, p;
      // The order turns each round, so that no side always follows the same one.
      for (int k = 0; k < 3; ++k) {
        switch ((round + k) % 3) {
          case 0:
            e = glinto::bench::measure(counter, [&] { return run.closed_loop(total, concurrency); });
            break;
          case 1:
            m = glinto::bench::measure(counter, [&] { return minimalLoop.run(total); });
            break;
          default:
            p = glinto::bench::measure(counter, [&] { return matchedLoop.run(total); });
            break;
        }
      }
      engine.add(e, total);
      minimal.add(m, total);
      matched.add(p, total);
      vsMinimal.add(e, m);
      vsMatched.add(e, p);
    }
    std::printf("per side, median [min - max] of %d rounds:\n", rounds);
    engine.print();
    minimal.print();
    matched.print();
    vsMinimal.print();
    vsMatched.print();
    Run b = glinto::bench::measure(counter, [&] { return run.burst(total); });
    std::printf("%-44s %.0f req/s, %.1f us CPU per request%s\n", "httppool, all added at once", total / b.seconds,
                b.cpu / total * 1e6, b.failures ? " (FAILED requests)" : "");
  }
  queued_cost(url, total);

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
      httprequest *r = httprequest_create(url.c_str());
      httprequest_setcallback(r, count_done);
      watch.startedAt = 0;
      int64_t added = Clock::now().time_since_epoch().count();
      httppool_add(pool, r);
      while (latencyDone.load() <= i) std::this_thread::sleep_for(std::chrono::microseconds(200));
      delays.push_back((watch.startedAt.load() - added) / 1e3);
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%-44s median %.1f us, p99 %.1f us (%d samples)\n", "add -> transfer start", delays[samples / 2],
                delays[samples * 99 / 100], samples);

    // Idle: the looper holds keep-alive connections and has nothing to do.
    double cpu = cpu_seconds();
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::printf("%-44s %.3f ms CPU in %.1f s\n", "idle started looper", (cpu_seconds() - cpu) * 1e3, since(start));
    httppoollooper_stop(looper, 1);
    httppoollooper_release(looper);
    httppool_release(pool);
  }
  return 0;
}
