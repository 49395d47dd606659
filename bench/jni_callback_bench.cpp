// The C half of the per-callback cost from Java (bench/jni_callback.sh runs both halves
// against one photo service): N signed service calls through glintoEnv_apiCall, with
// `window` calls in flight, each completion callback checking the reply and starting the
// next call, as bench/java/JniCallbackBench.java does through the Java API.
//
//   jni_callback_bench REST_URL CA_FILE KEY SECRET TOKEN TOKEN_SECRET USER_ID [calls] [window] [ok|failed]
//
// The last argument is the outcome every call must have: "failed" for a REST_URL where
// nothing listens, which leaves out the service's own time. Prints calls/s, wall and CPU
// microseconds per call, after a warm-up round of the same size.
#include <sys/resource.h>

#include <glinto/client.h>
#include <glinto/http/settings.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Round {
 public:
  Round(glintoEnv *env, const char *user, int calls, bool expect_ok)
      : env_(env), user_(user), calls_(calls), expect_ok_(expect_ok) {}

  // Starts `window` calls, waits until all `calls` have completed; false when any had
  // another outcome than expected.
  bool run(int window) {
    for (int i = 0; i < window && i < calls_; i++) start_next();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return completed_ == calls_; });
    return failures_ == 0;
  }

 private:
  void start_next() {
    if (started_.fetch_add(1) >= calls_) return;
    urlparams *params = urlparams_create();
    urlparams_add(params, "user_id", user_);
    httprequest *request = glintoEnv_apiCall(env_, "glinto.people.getInfo", params, &Round::completed, this);
    urlparams_release(params);
    if (!request) finish(!expect_ok_);
  }

  static int32_t completed(glintoEnv *, httprequest *request, json_t *json, void *data) {
    auto *round = static_cast<Round *>(data);
    const char *stat = json_string_value(json_object_get(json, "stat"));
    bool ok = httprequest_getcode(request) == 200 && stat && std::strcmp(stat, "ok") == 0;
    round->start_next();
    round->finish(ok == round->expect_ok_);  // last: the round may end once the count is complete
    return 0;
  }

  void finish(bool ok) {
    std::lock_guard lock(mutex_);
    if (!ok) failures_++;
    if (++completed_ == calls_) done_.notify_all();
  }

  glintoEnv *env_;
  const char *user_;
  const int calls_;
  const bool expect_ok_;
  std::atomic<int> started_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  int completed_ = 0;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 8) {
    std::fprintf(stderr,
                 "usage: %s REST_URL CA_FILE KEY SECRET TOKEN TOKEN_SECRET USER_ID [calls] [window] [ok|failed]\n",
                 argv[0]);
    return 2;
  }
  int calls = argc > 8 ? std::atoi(argv[8]) : 2000;
  int window = argc > 9 ? std::atoi(argv[9]) : 8;
  bool expect_ok = argc <= 10 || std::strcmp(argv[10], "failed") != 0;
  glintoEnv *env = glintoEnv_create();
  if (!env || httpsettings_init() != 0 || httpsettings_set_cabundle(argv[2]) != 0) return 1;
  glintoEnv_lock(env);
  glintoEnv_setApiEndpoint(env, argv[1]);
  glintoEnv_setApplication(env, argv[3], argv[4]);
  glintoEnv_setToken(env, argv[5], argv[6]);
  glintoEnv_unlock(env);
  glintoEnv_start(env);

  bool ok = Round(env, argv[7], calls, expect_ok).run(window);  // warm-up: connections, TLS sessions
  double cpu = cpu_seconds();
  auto start = std::chrono::steady_clock::now();
  ok = Round(env, argv[7], calls, expect_ok).run(window) && ok;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cpu = cpu_seconds() - cpu;

  glintoEnv_stop(env);
  glintoEnv_release(env);
  if (!ok) {
    std::fprintf(stderr, "c: some calls had another outcome than expected\n");
    return 1;
  }
  std::printf("c: %d calls, %d in flight: %.0f calls/s, %.1f us per call, %.1f us CPU per call\n", calls, window,
              calls / seconds, 1e6 * seconds / calls, 1e6 * cpu / calls);
  std::printf("RESULT us_per_call=%.3f cpu_us_per_call=%.3f\n", 1e6 * seconds / calls, 1e6 * cpu / calls);
  return 0;
}
