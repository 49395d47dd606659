// Endurance run: one environment against the local photo service for a fixed number of
// minutes. Several threads mix service calls, photo downloads through the memory and
// disk caches (both kept small, so that they evict all the time), form uploads and
// cancellations by tag, while a controller stops and restarts the looper (hard and
// soft stops in turn). Prints open descriptors, resident memory and heap in use after
// the warm-up, halfway and at the end, and whether every user callback ran exactly once.
//
//   soak [MINUTES=10] [THREADS=4] [CACHE_DIR=/tmp]
//
// A program that prints figures, not a test: growth after the warm-up is for a reader
// to judge (and the process exits 1 when a callback went missing or ran twice).
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glinto/glinto.h>
#include <jansson.h>

namespace {

using Clock = std::chrono::steady_clock;

// ---- the photo service, as a child process ----

class Service {
 public:
  bool start(const std::string &ports_file) {
    int feed[2];
    if (pipe(feed) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(feed[0], 0);
      close(feed[1]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      std::string serve = std::string(GLINTO_SOURCE_DIR) + "/tools/photoservice/serve.py";
      execlp("python3", "python3", serve.c_str(), "--port", "0", "--ports-file", ports_file.c_str(), "--watch-stdin",
             static_cast<char *>(nullptr));
      _exit(127);
    }
    close(feed[0]);
    stdin_ = feed[1];  // the service stops when this closes, also when the soak dies
    for (int i = 0; i < 200; i++) {
      std::ifstream in(ports_file);
      std::stringstream text;
      text << in.rdbuf();
      json_error_t error;
      if (json_t *ready = json_loads(text.str().c_str(), 0, &error)) {
        json_t *urls = json_object_get(ready, "http_urls");
        for (const char *name : {"rest", "upload", "static", "base"})
          urls_[name] =
              json_string_value(json_object_get(urls, name)) ? json_string_value(json_object_get(urls, name)) : "";
        config_ = json_string_value(json_object_get(ready, "config"))
                      ? json_string_value(json_object_get(ready, "config"))
                      : "";
        json_decref(ready);
        return !urls_["rest"].empty();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~Service() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string url(const char *name) { return urls_[name]; }
  const std::string &config() const { return config_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::map<std::string, std::string> urls_;
  std::string config_;
};

// ---- what the process holds ----

struct Sample {
  const char *when;
  long descriptors;
  long rss_kib;
  long heap_kib;
  long records_kib;  // the soak's own request records, in the resident figure
};

long ticket_kib();

Sample sample(const char *when) {
  long fds = 0;
  if (DIR *dir = opendir("/proc/self/fd")) {
    while (dirent *entry = readdir(dir))
      if (entry->d_name[0] != '.') fds++;
    closedir(dir);
    fds--;  // the listing's own descriptor
  }
  long pages = 0, resident = 0;
  if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  struct mallinfo2 heap = mallinfo2();
  return {when, fds, resident * (sysconf(_SC_PAGESIZE) / 1024), static_cast<long>((heap.uordblks + heap.hblkhd) / 1024),
          ticket_kib()};
}

// ---- every queued request's record, to count its callbacks ----

enum Kind { kCall, kPhoto, kUpload, kCancelled, kKinds };
constexpr const char *kKindNames[] = {"service calls", "photo downloads", "uploads", "cancelled uploads"};

struct Ticket {
  Kind kind;
  std::atomic<int> calls{0};
};

struct Counts {
  std::atomic<long> issued[kKinds]{}, completed[kKinds]{}, succeeded[kKinds]{}, from_cache{0}, status_cancelled{0};
};

Counts counts;
// The records live outside the heap (an anonymous mapping, pages touched as they fill),
// so that the heap figures are the library's alone; their own bytes are printed apart.
constexpr size_t kMaxTickets = size_t{8} << 20;
Ticket *ticket_arena = nullptr;
std::atomic<size_t> ticket_count{0};

bool map_tickets() {
  void *area = mmap(nullptr, kMaxTickets * sizeof(Ticket), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return false;
  ticket_arena = static_cast<Ticket *>(area);
  return true;
}

long ticket_kib() { return static_cast<long>(ticket_count.load() * sizeof(Ticket) / 1024); }
std::atomic<long> outstanding{0};
std::atomic<bool> paused{false};  // no new work while the controller soft-stops
std::condition_variable drained;
std::mutex drained_mutex;

// Null when the arena is full: the caller then issues nothing.
Ticket *new_ticket(Kind kind) {
  size_t index = ticket_count++;
  if (index >= kMaxTickets) {
    ticket_count--;
    return nullptr;
  }
  Ticket *ticket = new (ticket_arena + index) Ticket{};
  ticket->kind = kind;
  outstanding++;
  counts.issued[kind]++;
  return ticket;
}

// A request that was not queued: no callback will come.
void forget(Ticket *ticket) {
  ticket->calls = -1000;
  counts.issued[ticket->kind]--;
  outstanding--;
}

int32_t done(glintoEnv *, httprequest *request, json_t *json, void *data) {
  auto *ticket = static_cast<Ticket *>(data);
  int call = ++ticket->calls;
  if (call == 1) {
    counts.completed[ticket->kind]++;
    int32_t status = httprequest_status(request);
    if (status == 7) counts.status_cancelled++;
    bool ok = status == 2 && httprequest_getcode(request) == 200;
    if (ticket->kind == kCall)
      ok = ok && json && glintoGetResultStat(json) && !std::strcmp(glintoGetResultStat(json), "ok");
    if (ok) counts.succeeded[ticket->kind]++;
    if (httprequest_fromcache(request)) counts.from_cache++;
    if (--outstanding == 0) {
      std::lock_guard lock(drained_mutex);
      drained.notify_all();
    }
  }
  return 0;
}

// ---- the work ----

struct Setup {
  glintoEnv *env;
  std::vector<std::string> photo_ids;
  std::vector<std::string> image_urls;
  std::string user_id;
  std::vector<unsigned char> jpeg;
};

std::vector<unsigned char> make_jpeg(int side) {
  std::vector<unsigned char> pixels(static_cast<size_t>(side * side * 3));
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<unsigned char>((i * 7) ^ (i >> 5));
  tjhandle encoder = tjInitCompress();
  unsigned char *out = nullptr;
  unsigned long size = 0;
  tjCompress2(encoder, pixels.data(), side, 0, side, TJPF_RGB, &out, &size, TJSAMP_420, 80, 0);
  std::vector<unsigned char> bytes(out, out + size);
  tjFree(out);
  tjDestroy(encoder);
  return bytes;
}

Nchannel *jpeg_channel(const Setup &setup) {
  void *copy = Nmem_malloc(static_cast<uint32_t>(setup.jpeg.size()));
  std::memcpy(copy, setup.jpeg.data(), setup.jpeg.size());
  Nchannel *channel = NchannelInitByteArray(copy, static_cast<int32_t>(setup.jpeg.size()));
  if (!channel)
    Nmem_free(copy);
  else
    NchannelSetLength(channel, static_cast<int64_t>(setup.jpeg.size()));  // uploads need a declared length
  return channel;
}

void one_call(const Setup &setup, std::mt19937 &random) {
  Ticket *ticket = new_ticket(kCall);
  if (!ticket) return;
  const std::string &photo = setup.photo_ids[random() % setup.photo_ids.size()];
  httprequest *request = nullptr;
  switch (random() % 3) {
    case 0:
      request = glintoSearch(setup.env, random() % 2 ? "winter" : nullptr, 1 + static_cast<int32_t>(random() % 3), 10,
                             done, ticket);
      break;
    case 1:
      request = glintoPhotoGetInfo(setup.env, photo.c_str(), nullptr, nullptr, nullptr, done, ticket);
      break;
    default:
      request = glintoGetPerson(setup.env, setup.user_id.c_str(), done, ticket);
  }
  if (!request) forget(ticket);
}

void one_photo(const Setup &setup, std::mt19937 &random) {
  Ticket *ticket = new_ticket(kPhoto);
  if (!ticket) return;
  const std::string &url = setup.image_urls[random() % setup.image_urls.size()];
  int32_t hints = random() % 8 == 0 ? CACHEHINT_EVICT_FIRST : 0;
  if (!glintoEnv_getPhotoByUrl(setup.env, url.c_str(), hints, -1, done, ticket)) forget(ticket);
}

void one_upload(const Setup &setup, std::mt19937 &random, int32_t tag, bool cancel) {
  Ticket *ticket = new_ticket(cancel ? kCancelled : kUpload);
  if (!ticket) return;
  Nchannel *channel = jpeg_channel(setup);
  if (!glintoUpload(setup.env, static_cast<int32_t>(random() % 2), channel, "soak.jpg", "soak", "soak", 0, 0, 0, 1, 0,
                    0, 0, tag, done, ticket)) {
    NchannelRelease(channel);
    forget(ticket);
    return;
  }
  if (cancel) httppool_canceltag(glintoEnv_getUploadPool(setup.env), tag);
}

void worker(const Setup &setup, unsigned seed, Clock::time_point end, int index) {
  std::mt19937 random(seed);
  constexpr long kInFlight = 48;  // across threads: the queues stay bounded
  while (Clock::now() < end) {
    if (paused.load() || outstanding.load() > kInFlight) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    unsigned pick = random() % 100;
    if (pick < 35)
      one_call(setup, random);
    else if (pick < 85)
      one_photo(setup, random);
    else if (pick < 95)
      one_upload(setup, random, -1, false);
    else
      one_upload(setup, random, 1000 + index, true);
  }
}

// ---- start-up ----

bool read_credentials(const std::string &path, glintoEnv *env, std::string *user_id) {
  json_error_t error;
  json_t *config = json_load_file(path.c_str(), 0, &error);
  if (!config) return false;
  json_t *consumer = json_array_get(json_object_get(config, "consumers"), 1);  // the benchmarks' one
  json_t *user = json_array_get(json_object_get(config, "users"), 0);
  bool ok = consumer && user;
  if (ok) {
    glintoEnv_lock(env);
    glintoEnv_setApplication(env, json_string_value(json_object_get(consumer, "key")),
                             json_string_value(json_object_get(consumer, "secret")));
    glintoEnv_setToken(env, json_string_value(json_object_get(user, "token")),
                       json_string_value(json_object_get(user, "token_secret")));
    glintoEnv_unlock(env);
    *user_id = json_string_value(json_object_get(user, "nsid"));
  }
  json_decref(config);
  return ok;
}

// The first search's photos, for the calls and the image addresses.
struct FirstSearch {
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  std::vector<std::string> ids, urls;
};

int32_t first_search(glintoEnv *, httprequest *, json_t *json, void *data) {
  auto *search = static_cast<FirstSearch *>(data);
  std::lock_guard lock(search->mutex);
  if (glintoPhotoList *photos = glintoParsePhotoList(json)) {
    for (int32_t i = 0; i < glintoPhotoList_length(photos); i++) {
      glintoPhoto *photo = glintoPhotoList_get(photos, i);
      search->ids.push_back(glintoPhoto_getId(photo));
      for (int32_t size : {75, 100, 240, 320, 500, 640, 800, 1024}) {
        char *url = glintoPhoto_url(photo, size);
        if (url) search->urls.push_back(url);
        Nmem_free(url);
      }
    }
    glintoPhotoList_release(photos);
  }
  search->done = true;
  search->ready.notify_all();
  return 0;
}

void print(const Sample &s) {
  std::printf("  %-26s descriptors %4ld   resident %7ld KiB (soak records %5ld)   heap in use %7ld KiB\n", s.when,
              s.descriptors, s.rss_kib, s.records_kib, s.heap_kib);
}

}  // namespace

int main(int argc, char **argv) {
  double minutes = argc > 1 ? std::atof(argv[1]) : 10;
  int threads = argc > 2 ? std::atoi(argv[2]) : 4;
  std::string base_dir = argc > 3 ? argv[3] : "/tmp";
  char dir_pattern[4096];
  std::snprintf(dir_pattern, sizeof dir_pattern, "%s/glinto-soak-XXXXXX", base_dir.c_str());
  if (!mkdtemp(dir_pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = dir_pattern;
  Service service;
  if (!service.start(dir + "/ports.json")) {
    std::fprintf(stderr, "the photo service did not start\n");
    return 1;
  }
  if (!map_tickets()) {
    std::perror("mmap");
    return 1;
  }
  Sample before = sample("before the environment");

  Setup setup{};
  setup.env = glintoEnv_create();
  glintoEnv_lock(setup.env);
  glintoEnv_setApiEndpoint(setup.env, service.url("rest").c_str());
  glintoEnv_setUploadEndpoint(setup.env, service.url("upload").c_str());
  glintoEnv_unlock(setup.env);
  glintoPhoto_setStaticHost(service.url("static").c_str());
  if (!read_credentials(service.config(), setup.env, &setup.user_id)) {
    std::fprintf(stderr, "cannot read %s\n", service.config().c_str());
    return 1;
  }
  // Small caches: a few dozen images in memory, a few hundred on disk, so that both evict.
  glintoEnv_enablePhotoCache(setup.env, 256 << 10, 2 << 20, 1, (dir + "/cache").c_str());
  glintoEnv_start(setup.env);
  setup.jpeg = make_jpeg(64);

  FirstSearch search;
  glintoSearch(setup.env, nullptr, 1, 100, first_search, &search);
  {
    std::unique_lock lock(search.mutex);
    search.ready.wait_for(lock, std::chrono::seconds(30), [&] { return search.done; });
    if (search.ids.empty() || search.urls.empty()) {
      std::fprintf(stderr, "the first search found no photos\n");
      return 1;
    }
    setup.photo_ids = search.ids;
    setup.image_urls = search.urls;
  }
  std::printf("soak: %.1f min, %d threads, %zu photos, %zu image addresses, caches in %s\n", minutes, threads,
              setup.photo_ids.size(), setup.image_urls.size(), dir.c_str());

  auto start = Clock::now();
  auto end = start + std::chrono::milliseconds(static_cast<long>(minutes * 60000));
  auto warm = start + (end - start) / 10;
  auto half = start + (end - start) / 2;
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; i++) pool.emplace_back(worker, std::cref(setup), 1234u + i, end, i);

  // The controller: the looper stopped and started again every few seconds, hard and soft
  // in turn; the samples taken on the way. A soft stop waits until no transfer runs,
  // which under a steady load is never: new work pauses for it, what is running drains.
  std::vector<Sample> samples{before};
  bool warm_taken = false, half_taken = false;
  long restarts = 0;
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    if (restarts % 2 == 0) {
      glintoEnv_stop(setup.env);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // callers queue meanwhile
      glintoEnv_start(setup.env);
    } else {
      paused = true;
      glintoEnv_softstop(setup.env);
      glintoEnv_start(setup.env);
      paused = false;
    }
    restarts++;
    if (!warm_taken && Clock::now() >= warm) samples.push_back(sample("after the warm-up")), warm_taken = true;
    if (!half_taken && Clock::now() >= half) samples.push_back(sample("halfway")), half_taken = true;
  }
  for (auto &thread : pool) thread.join();
  {
    std::unique_lock lock(drained_mutex);
    drained.wait_for(lock, std::chrono::seconds(120), [] { return outstanding.load() == 0; });
  }
  samples.push_back(sample("at the end, queues drained"));
  glintoEnv_stop(setup.env);
  // Read with the looper stopped, for consistent figures.
  imagecachestats memory = staticimagecache_telemetry(glintoEnv_getPhotoMemCache(setup.env));
  imagecachestats disk = staticimagediskcache_telemetry(glintoEnv_getPhotoDiskCache(setup.env));
  glintoEnv_release(setup.env);
  samples.push_back(sample("environment released"));

  long missing = 0, repeated = 0, total = 0;
  {
    for (size_t i = 0; i < ticket_count.load(); i++) {
      int calls = ticket_arena[i].calls.load();
      if (calls < 0) continue;  // never queued
      total++;
      if (calls == 0) missing++;
      if (calls > 1) repeated++;
    }
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("\nrequests over %.0f s, looper restarted %ld times:\n", seconds, restarts);
  for (int k = 0; k < kKinds; k++)
    std::printf("  %-18s issued %7ld   callbacks %7ld   succeeded %7ld\n", kKindNames[k], counts.issued[k].load(),
                counts.completed[k].load(), counts.succeeded[k].load());
  std::printf("  answered from a cache %ld, completed as cancelled %ld\n", counts.from_cache.load(),
              counts.status_cancelled.load());
  for (auto [name, stats] : {std::pair{"memory cache", &memory}, std::pair{"disk cache", &disk}})
    std::printf("  %-13s hits %6u  misses %6u  stored %6u  evictions %6u  discarded %u  size %u of %u bytes\n", name,
                stats->word[IMAGECACHE_STAT_HITS],
                stats->word[IMAGECACHE_STAT_MISSES_NEW] + stats->word[IMAGECACHE_STAT_MISSES_EVICTED],
                stats->word[IMAGECACHE_STAT_STORED], stats->word[IMAGECACHE_STAT_EVICTIONS],
                stats->word[IMAGECACHE_STAT_DISCARDED], stats->word[IMAGECACHE_STAT_SIZE],
                stats->word[IMAGECACHE_STAT_LIMIT]);
  std::printf("  callbacks: %ld requests, %ld without a callback, %ld with more than one\n", total, missing, repeated);
  std::printf("\nprocess:\n");
  for (const Sample &s : samples) print(s);
  std::string cleanup = "rm -rf '" + dir + "'";
  if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
  return missing || repeated ? 1 : 0;
}
