/*
 * Fetches images through a request pool, offers requests directly to a cacher, looks at the files
 * the cache leaves, and runs parts of tests in child processes. A suite starts the photo service
 * once and fills its URL lists from a search; each test's SetUp then checks those lists and
 * installs the cache's hooks. Request callbacks copy their outcome into records owned by the
 * waiting function, which returns once they are filled or time runs out. A child is this same
 * program started again with a role and arguments in its environment; it plays the role before the
 * first test, and the parent collects the lines it prints.
 */
#include "imagecache/disk_fixture.h"

#include <glinto/support/digest.h>
#include <glinto/http/oauth.h>
#include <glinto/http/settings.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace glinto::test::disk {

namespace {

std::string path_of(const std::string &url) {
  size_t scheme = url.find("://");
  size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

// Links a request to its slot in the results and to the counter shared by all requests of one
// get() call.
struct Pending {
  Result *result;
  size_t *completed;
};

// Copies the body, so that the result does not depend on the request's lifetime. A request without
// content leaves the body empty but still counts as completed, or get() would wait for it until
// its deadline.
int32_t on_done(httprequest *request) {
  auto *pending = static_cast<Pending *>(httprequest_getprivate(request));
  pending->result->status = httprequest_status(request);
  pending->result->code = httprequest_getcode(request);
  pending->result->fromCache = httprequest_fromcache(request) == 1;
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  if (body) pending->result->body.assign(body, static_cast<size_t>(length));
  ++*pending->completed;
  return 0;
}

// Written by whichever thread answers.
struct Answer {
  std::atomic<int> calls{0};
  // Stays -1 until an answer arrives, so a missing answer differs from both 0 and 1.
  std::atomic<int32_t> retry{-1};
};

// Stores the retry value before raising the count, since look_up() reads both as soon as the count
// is above zero.
void record_answer(httprequest * /*request*/, int32_t retry, void *context) {
  auto *answer = static_cast<Answer *>(context);
  answer->retry = retry;
  answer->calls++;
}

// A static inside the function is built on first use, so roles can register from static objects in
// other source files whatever order those are initialized in.
std::map<std::string, ChildRole> &roles() {
  static std::map<std::string, ChildRole> all;
  return all;
}

constexpr const char *kRoleVariable = "GLINTO_DISKCACHE_ROLE";
constexpr const char *kArgumentPrefix = "GLINTO_DISKCACHE_ARG_";

// Runs before the first test: a child plays its role and leaves.
class ChildEnvironment : public ::testing::Environment {
 public:
  // Without the role variable this is an ordinary test run and nothing happens. With it the
  // process ends here, so no test runs in a child.
  void SetUp() override {
    const char *role = std::getenv(kRoleVariable);
    if (!role) return;
    std::map<std::string, std::string> arguments;
    size_t prefix = std::strlen(kArgumentPrefix);
    for (char **variable = environ; *variable; ++variable) {
      std::string text(*variable);
      // The first equals sign ends the name, so a value may contain more of them:
      // GLINTO_DISKCACHE_ARG_dir=/x=y gives the argument dir with the value /x=y.
      size_t equals = text.find('=');
      if (text.compare(0, prefix, kArgumentPrefix) == 0 && equals != std::string::npos)
        arguments[text.substr(prefix, equals - prefix)] = text.substr(equals + 1);
    }
    auto found = roles().find(role);
    // An unknown role ends with 99, which the parent can show as the child's status.
    int status = found == roles().end() ? 99 : found->second(arguments);
    // _Exit runs no destructors or exit handlers and need not flush streams, so pending output is
    // written first.
    std::fflush(stdout);
    std::_Exit(status);
  }
};

// The initializer registers the environment before main runs; googletest takes ownership of the
// object and deletes it.
[[maybe_unused]] ::testing::Environment *const child_environment =
    ::testing::AddGlobalTestEnvironment(new ChildEnvironment);

}  // namespace

// Signs a photo search and builds image addresses from its reply. Farm 1, server 2, id 3, secret
// ab and suffix m give 1/2/3_ab_m.jpg below the static base; an empty suffix gives 3_ab.jpg. The
// list may be shorter than asked for, which SetUp checks.
std::vector<std::string> image_urls(const PhotoService &service, size_t count, std::string_view suffix) {
  std::vector<std::string> urls;
  httprequest *request = httprequest_create(service.url("rest").c_str());
  urlparams *params = httprequest_getParams(request);
  urlparams_add(params, "method", "glinto.photos.search");
  urlparams_add(params, "format", "json");
  urlparams_add(params, "nojsoncallback", "1");
  urlparams_addint(params, "per_page", static_cast<int32_t>(count));
  httprequest_oauthSign(request, service.consumer().key.c_str(), service.consumer().secret.c_str(), nullptr, nullptr);
  int32_t length = 0;
  const char *body = httprequest_getRequest(nullptr, request, &length);
  json_error_t error;
  // The body is parsed, and quoted on failure, before the request is released. A null reply is
  // harmless further down, because jansson treats a null array as empty.
  JsonPtr reply(body ? json_loadb(body, static_cast<size_t>(length), 0, &error) : nullptr);
  if (!reply) ADD_FAILURE() << "photo search failed: " << (body ? std::string(body, length) : "no body");
  httprequest_release(request);
  size_t i;
  json_t *photo;
  std::string base = service.url("static");
  json_array_foreach(json_object_get(json_object_get(reply.get(), "photos"), "photo"), i, photo) {
    const char *id = json_string_value(json_object_get(photo, "id"));
    const char *server = json_string_value(json_object_get(photo, "server"));
    const char *secret = json_string_value(json_object_get(photo, "secret"));
    json_int_t farm = json_integer_value(json_object_get(photo, "farm"));
    // A photo lacking one of these strings is passed over; a missing farm is read as 0.
    if (!id || !server || !secret) continue;
    urls.push_back(base + std::to_string(farm) + "/" + server + "/" + id + "_" + secret +
                   (suffix.empty() ? "" : "_" + std::string(suffix)) + ".jpg");
    if (urls.size() == count) break;
  }
  return urls;
}

// Compares each logged path in full, so an entry whose path merely resembles the image's is not
// counted. An unreadable log gives -1 rather than 0, which would look like a cache hit.
int network_hits(const PhotoService &service, int64_t since, const std::string &url) {
  std::string path = path_of(url);
  JsonPtr log = service.requests(since, path);
  if (!log) return -1;
  int hits = 0;
  size_t i;
  json_t *entry;
  json_array_foreach(log.get(), i, entry) {
    const char *logged = json_string_value(json_object_get(entry, "path"));
    if (logged && path == logged) hits++;
  }
  return hits;
}

// The fault is tied to the image's path and to one request, so a later fetch of the same image is
// not affected.
bool arm_image_fault(const PhotoService &service, const std::string &url, const std::string &kind, int ms, int bytes) {
  JsonPtr spec(json_pack("{s:s, s:i, s:i, s:s, s:i}", "kind", kind.c_str(), "ms", ms, "bytes", bytes, "path",
                         path_of(url).c_str(), "count", 1));
  return spec && service.arm_fault(spec.get());
}

// The cacher is kept so that get() can recognise the disk cache by its lookup function, before
// casting to it and waiting for its disk thread. A null cacher gives a pool without a cache.
PhotoPool::PhotoPool(cacher *cacher) : pool_(httppool_create()), cacher_(cacher) { httppool_setcacher(pool_, cacher); }

PhotoPool::~PhotoPool() { httppool_release(pool_); }

std::vector<Result> PhotoPool::get(const std::vector<std::string> &urls, int32_t hints) {
  std::vector<Result> results(urls.size());
  // Sized once and not changed afterwards, because the requests hold pointers to its elements, and
  // those point into the results.
  std::vector<Pending> pending(urls.size());
  size_t completed = 0;
  for (size_t i = 0; i < urls.size(); i++) {
    pending[i] = {&results[i], &completed};
    httprequest *request = httprequest_create(urls[i].c_str());
    httprequest_setcachehints(request, hints);
    httprequest_setprivate(request, &pending[i]);
    httprequest_setcallback(request, on_done);
    httppool_add(pool_, request);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (completed < urls.size() && std::chrono::steady_clock::now() < deadline) httppool_step(pool_, -1);
  // A timeout is recorded as a test failure, and the results of unfinished requests keep their
  // initial values.
  EXPECT_EQ(completed, urls.size()) << "requests still running after 60 s";
  // What the tests look at on disk next is in place: the disk thread commits downloads
  // after their requests have completed.
  if (cacher_ && cacher_->lookup == imagecache::disk_lookup)
    imagecache::disk_settle(reinterpret_cast<imagecache::DiskCacher *>(cacher_)->cache);
  return results;
}

// Offers one request up to three times, since the cache may send it back while it finds out what
// is on disk. A retry of 0 ends the loop, and the last answer received is returned.
Lookup look_up(staticimagediskcache *cache, const char *url, int32_t *status) {
  Lookup lookup;
  httprequest *request = httprequest_create(url);
  cacher *self = staticimagediskcache_cacher(cache);
  for (int attempt = 0; attempt < 3 && lookup.retry != 0; attempt++) {
    Answer answer;
    self->lookup(self, request, record_answer, &answer);
    if (!wait_until([&] { return answer.calls > 0; }, std::chrono::seconds(10))) break;
    lookup = {answer.calls.load(), answer.retry.load()};
  }
  if (status) *status = httprequest_status(request);
  httprequest_release(request);
  return lookup;
}

// Gives a body a short text form, so that a child can report it on a single line.
std::string sha1(const std::string &bytes) {
  char hex[NDIGEST_SHA1_HEX_SIZE] = {};
  Ndigest *digest = Ndigest_create(NDIGEST_SHA1);
  Ndigest_update(digest, bytes.data(), static_cast<int32_t>(bytes.size()));
  Ndigest_hex(digest, hex);
  Ndigest_release(digest);
  return hex;
}

// Uses the cache's own naming function, so the tests look for exactly the files it writes.
std::string name_of(const std::string &url) {
  char name[imagecache::kNameSize] = {};
  imagecache::disk_name(url.c_str(), name);
  return name;
}

std::string cache_file(const std::string &root, const std::string &url) { return root + "/cache/" + name_of(url); }

// A directory that cannot be opened gives the same empty list as an empty one. Names come in the
// order readdir yields them, unsorted.
std::vector<std::string> list_dir(const std::string &path) {
  std::vector<std::string> names;
  DIR *dir = ::opendir(path.c_str());
  if (!dir) return names;
  while (dirent *item = ::readdir(dir))
    if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0) names.push_back(item->d_name);
  ::closedir(dir);
  return names;
}

// Masks off the file type, so a regular file with st_mode 0100600 gives 0600. A file that cannot
// be examined gives -1, which tests use to see that it is gone.
int mode_of(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Reports 100000 MiB free for every path, so results do not depend on the machine's disk. Without
// a backoff argument that hook stays unset.
void use_plenty_of_room(std::optional<std::chrono::milliseconds> backoff) {
  imagecache::DiskCacheTestHooks hooks;
  hooks.free_space = [](const std::string &) { return std::optional<uint64_t>(100000 * MiB); };
  hooks.backoff = backoff;
  imagecache::diskcache_set_test_hooks(hooks);
}

void DiskServiceTest::start_service(std::initializer_list<Images> images) {
  service_ = std::make_unique<PhotoService>();
  images_.assign(images);
  if (!service_->ok()) return;
  httpsettings_init();
  // Set before the searches below, which already send requests to the service.
  httpsettings_set_cabundle(service_->ca_file().c_str());
  for (const Images &set : images_) *set.urls = image_urls(*service_, set.count, set.suffix);
}

void DiskServiceTest::TearDownTestSuite() {
  service_.reset();
  images_.clear();
}

void DiskServiceTest::SetUp() {
  // Comes before the size check because the URL lists stay empty when the service did not start.
  GLINTO_REQUIRE_SERVER(*service_);
  for (const Images &set : images_)
    ASSERT_EQ(set.urls->size(), set.count) << "the service's search gave too few photos of size " << set.suffix;
  ASSERT_TRUE(dir_.ok());
  use_plenty_of_room();
}

RegisterChildRole::RegisterChildRole(const std::string &name, ChildRole role) { roles()[name] = std::move(role); }

bool start_child(Subprocess &child, const std::string &role, const std::map<std::string, std::string> &arguments,
                 std::string *error) {
  char self[4096];
  // readlink does not terminate the path, so one byte is held back for the terminator added below.
  ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    if (error) *error = "cannot find this program";
    return false;
  }
  self[length] = '\0';
  Subprocess::Options options;
  // Any selected test will do: the role runs before the first one.
  options.argv = Subprocess::own_program({self, "--gtest_filter=*"});
  if (const char *log = std::getenv("GLINTO_DISKCACHE_CHILD_LOG")) options.output_path = log;
  options.env.push_back({kRoleVariable, role});
  for (const auto &[key, value] : arguments) options.env.push_back({kArgumentPrefix + key, value});
  return child.start(options, error);
}

// Reads until the child's output ends or the time is up, and returns what arrived by then. The
// time left is cut off at zero, so read_line() gets no negative wait.
std::map<std::string, std::string> child_report(Subprocess &child, std::chrono::milliseconds timeout) {
  std::map<std::string, std::string> report;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  auto left = [&] {
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(rest, std::chrono::milliseconds(0));
  };
  while (auto line = child.read_line(left())) {
    static const std::string mark = "disk-report ";
    size_t equals = line->find('=');
    // Other output, such as googletest's own, is ignored. The line "disk-report 1.0.code=200"
    // becomes the key 1.0.code with the value 200.
    if (line->compare(0, mark.size(), mark) == 0 && equals != std::string::npos)
      report[line->substr(mark.size(), equals - mark.size())] = line->substr(equals + 1);
    // Ends the loop even for a child that keeps printing lines.
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  return report;
}

// Flushes each line, so the parent still gets the earlier ones if the child dies later. A key must
// not contain an equals sign, and neither part a line break, or the parent splits it wrongly.
void report(const std::string &key, const std::string &value) {
  std::printf("disk-report %s=%s\n", key.c_str(), value.c_str());
  std::fflush(stdout);
}

}  // namespace glinto::test::disk
