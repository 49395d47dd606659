// The C half of the 500-photo reply benchmark (bench/reply_list.sh runs both halves on one
// reply file), and what such a reply costs the looper thread.
//
//   reply_list_bench REPLY_JSON [rounds] [replies]
//
// 1. glintoParsePhotoList over the decoded reply, and the list's release, which is what
//    native_getPhotoList costs before any Java object is made: microseconds per list and
//    per photo, best of five blocks of `rounds` rounds after a warm-up block (the RESULT
//    line bench/reply_list.sh reads). Then, medians of as many rounds, each step apart
//    over a freshly decoded reply: the decode (json_loadb, as the JSON completion does
//    it), the parse, the list's release and the document's (json_decref).
// 2. With `replies` above 0: nginx serves the reply as an API endpoint; a started
//    environment keeps 8 small photo-pool GETs in flight and, every 100 ms, makes a call
//    whose reply is this file, parsed in the user callback. The stall is the longest gap
//    between two small completions around each reply's callback: what the decode and the
//    parse on the looper cost every other transfer. Medians and the worst of `replies`.
#include <glinto/client.h>
#include <glinto/http.h>
#include <glinto/model.h>
#include <jansson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "nginx_process.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The stream of small GETs: completions stamp the time and put the next request in.
struct Stream {
  httppool *pool = nullptr;
  std::string url;
  std::vector<int64_t> stamps;  // written on the looper thread only, read after it stops
  std::atomic<bool> running{true};
  std::atomic<int> inFlight{0};

  static int32_t completed(httprequest *r) {
    auto *self = static_cast<Stream *>(httprequest_getprivate(r));
    if (self->stamps.size() < self->stamps.capacity()) self->stamps.push_back(now_ns());
    self->inFlight--;
    if (self->running) self->issue();
    return 0;
  }
  void issue() {
    httprequest *r = httprequest_create(url.c_str());
    httprequest_setprivate(r, this);
    httprequest_setcallback(r, &Stream::completed);
    inFlight++;
    httppool_add(pool, r);
  }
};

// One big reply's callback on the looper: when it ran, and whether it parsed.
struct Reply {
  int64_t start = 0, end = 0;
  int photos = -1;
};

struct Calls {
  std::vector<Reply> replies;
  std::atomic<int> done{0};
  static int32_t callback(glintoEnv *, httprequest *, json_t *json, void *data) {
    auto *self = static_cast<Calls *>(data);
    Reply &reply = self->replies[self->done];
    reply.start = now_ns();
    glintoPhotoList *list = glintoParsePhotoList(json);
    reply.photos = glintoPhotoList_length(list);
    glintoPhotoList_release(list);
    reply.end = now_ns();
    self->done++;
    return 0;
  }
};

int stall(const std::string &body, int replies) {
  glinto::bench::NginxProcess nginx;
  if (!nginx.start("small.bin", 1024)) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  std::ofstream(nginx.www() + "/reply.json") << body;
  httpsettings_init();
  httpsettings_set_cabundle(nginx.ca().c_str());
  glintoEnv *env = glintoEnv_create();
  std::string endpoint = nginx.https_url();
  endpoint.replace(endpoint.rfind('/') + 1, std::string::npos, "reply.json");
  glintoEnv_setApiEndpoint(env, endpoint.c_str());
  Stream stream;
  stream.pool = glintoEnv_getPhotoPool(env);
  stream.url = nginx.https_url();
  stream.stamps.reserve(4u << 20);
  httppool_setmaxrequests(stream.pool, 8);
  Calls calls;
  calls.replies.resize(static_cast<size_t>(replies));
  glintoEnv_start(env);
  for (int i = 0; i < 8; ++i) stream.issue();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // connections and TLS sessions
  urlparams *params = urlparams_create();
  for (int i = 0; i < replies; ++i) {
    glintoEnv_apiCall(env, "glinto.photos.search", params, &Calls::callback, &calls);
    while (calls.done.load() <= i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  urlparams_release(params);
  stream.running = false;
  while (stream.inFlight.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  glintoEnv_stop(env);
  glintoEnv_release(env);

  const std::vector<int64_t> &t = stream.stamps;
  std::vector<double> gaps, stalls, parses;
  for (size_t i = 1; i < t.size(); ++i) gaps.push_back((t[i] - t[i - 1]) / 1e3);
  int photos = 0;
  for (const Reply &r : calls.replies) {
    photos = r.photos;
    parses.push_back((r.end - r.start) / 1e3);
    // The gap that spans the callback; the decode before it lies in the same gap.
    auto after = std::upper_bound(t.begin(), t.end(), r.end);
    if (after == t.begin() || after == t.end()) continue;
    auto before = std::lower_bound(t.begin(), t.end(), r.start);
    if (before == t.begin()) continue;
    stalls.push_back((*after - *std::prev(before)) / 1e3);
  }
  if (photos <= 0 || stalls.empty()) {
    std::fprintf(stderr, "no photo list in the replies, or no transfer around them\n");
    return 1;
  }
  std::printf("looper, %d replies of %d photos with 8 small GETs in flight (%zu completions):\n", replies, photos,
              t.size());
  std::printf("  gap between small completions: median %.1f us\n", median(gaps));
  std::printf("  stall around a reply:          median %.0f us, worst %.0f us\n", median(stalls),
              *std::max_element(stalls.begin(), stalls.end()));
  std::printf("  of which the parse:            median %.0f us (the rest: transfer end, decode)\n", median(parses));
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s REPLY_JSON [rounds] [replies]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
  const int replies = argc > 3 ? std::atoi(argv[3]) : 0;
  std::ifstream file(argv[1], std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  json_error_t error;
  json_t *reply = json_loadb(body.data(), body.size(), 0, &error);
  if (!reply) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.text);
    return 1;
  }
  int photos = 0;
  double best = 1e300;
  for (int block = 0; block < 6; block++) {
    const auto start = Clock::now();
    for (int i = 0; i < rounds; i++) {
      glintoPhotoList *list = glintoParsePhotoList(reply);
      photos = glintoPhotoList_length(list);
      glintoPhotoList_release(list);
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (block > 0 && us / rounds < best) best = us / rounds;  // block 0 warms up
  }
  if (photos <= 0) {
    std::fprintf(stderr, "%s: no photo list\n", argv[1]);
    return 1;
  }
  std::printf("RESULT photos=%d us_per_list=%.2f us_per_photo=%.3f\n", photos, best, best / photos);

  std::vector<double> decode, parse, release, drop;
  for (int i = 0; i < rounds; i++) {
    int64_t t0 = now_ns();
    json_t *decoded = json_loadb(body.data(), body.size(), 0, &error);
    int64_t t1 = now_ns();
    glintoPhotoList *list = glintoParsePhotoList(decoded);
    int64_t t2 = now_ns();
    glintoPhotoList_release(list);
    int64_t t3 = now_ns();
    json_decref(decoded);
    int64_t t4 = now_ns();
    decode.push_back((t1 - t0) / 1e3);
    parse.push_back((t2 - t1) / 1e3);
    release.push_back((t3 - t2) / 1e3);
    drop.push_back((t4 - t3) / 1e3);
  }
  // In this order on the looper: decode, parse in the user callback, then the list's
  // release (when the callback is done with it) and the document's.
  std::printf(
      "medians of %d rounds per reply of %zu bytes: decode %.0f us, parse %.0f us, list release %.0f us, "
      "document release %.0f us\n",
      rounds, body.size(), median(decode), median(parse), median(release), median(drop));
  json_decref(reply);
  return replies > 0 ? stall(body, replies) : 0;
}
