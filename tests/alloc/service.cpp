/*
 * Starts the local photo service on first use, fetches one photo from it through the library, and
 * keeps the URL, bytes and endpoint settings for the rest of the program. All of this sits behind
 * shared(), which allocates freely and so has to be reached first while nothing is armed; a call
 * to service() does that. Scenarios then take environments from started_env() and pass a Seen to
 * their callbacks. The callbacks fill its atomics, and wait_calls() polls them from the test's
 * thread.
 */
#include "alloc/service.h"

#include <cstring>
#include <memory>
#include <thread>

#include "support/owned.h"

namespace glinto::alloc {
namespace {

// What point() sets, copied once: a run may not allocate for it.
struct Settings {
  std::string ca, rest, upload, autoUpload, resumable, login, secure, key, secret, token, tokenSecret;
};

// The values are matched to the fields of Settings by position alone, and all are strings, so a
// changed order would compile and point the environment at the wrong places.
Settings settings_of(const glinto::test::PhotoService &s) {
  return {s.ca_file(),          s.url("rest"),   s.url("upload"),  s.url("auto_upload"), s.url("resumable_upload"),
          s.login_host(),       s.secure_host(), s.consumer().key, s.consumer().secret,  s.user().token,
          s.user().token_secret};
}

// Uses only C strings that already exist, so the allocations that can fail here are those of the
// library's setters.
bool point(glintoEnv *env, const Settings &s, bool token) {
  if (httpsettings_init() != 0 || httpsettings_set_cabundle(s.ca.c_str()) != 0) return false;
  if (glintoEnv_lock(env) != 0) return false;
  // The chain stops at the first setter that fails, but control still reaches the unlock below.
  // Without token, setToken is skipped and counts as success.
  bool ok = glintoEnv_setApiEndpoint(env, s.rest.c_str()) == 0 &&
            glintoEnv_setUploadEndpoint(env, s.upload.c_str()) == 0 &&
            glintoEnv_setAutoUploadEndpoint(env, s.autoUpload.c_str()) == 0 &&
            glintoEnv_setResumableUploadEndpoint(env, s.resumable.c_str()) == 0 &&
            glintoEnv_setLoginHost(env, s.login.c_str()) == 0 && glintoEnv_setSecureHost(env, s.secure.c_str()) == 0 &&
            glintoEnv_setApplication(env, s.key.c_str(), s.secret.c_str()) == 0 &&
            (!token || glintoEnv_setToken(env, s.token.c_str(), s.tokenSecret.c_str()) == 0);
  glintoEnv_unlock(env);
  return ok;
}

// Filled step by step by shared(); bytes is set last, so a non-empty bytes means that everything
// before it worked.
struct Shared {
  std::unique_ptr<glinto::test::PhotoService> service;
  Settings settings;
  std::string url, bytes;
};

// One collection of the photo service's first photo, unarmed, through the library.
int32_t keep_body(glintoEnv *, httprequest *request, json_t *, void *userData) noexcept {
  // The mark put in front makes the string non-empty even for an empty body, which is how the
  // waiting loop learns that the request completed. A 200 with "abc" gives "+abc"; a 404 without a
  // body gives "-".
  auto *out = static_cast<std::string *>(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  out->assign(body ? body : "", body ? static_cast<size_t>(length) : 0);
  out->insert(0, httprequest_getcode(request) == 200 ? "+" : "-");
  return 0;
}

// The extra reference keeps the reply alive after the callback returns; shared() takes it over. A
// missing reply is stored as the pointer value 1, so that the wait ends at once and not at its
// timeout; that value must never be dereferenced or released.
int32_t keep_json(glintoEnv *, httprequest *, json_t *json, void *userData) noexcept {
  *static_cast<json_t **>(userData) = json ? json_incref(json) : reinterpret_cast<json_t *>(1);
  return 0;
}

// Drives an environment that was not started, so callbacks run on the calling thread and done()
// may read plain variables. The short sleep keeps the loop from spinning when a step returns 0.
bool step_until(glintoEnv *env, const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (glintoEnv_step(env, 10) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

Shared &shared() {
  // Runs once, even if several threads ask at the same time. An early return leaves bytes empty,
  // and that outcome stays for the whole program: there is no second try.
  static Shared s = [] {
    Shared made;
    made.service = std::make_unique<glinto::test::PhotoService>();
    if (!made.service->ok()) return made;
    made.settings = settings_of(*made.service);
    glinto::Owned<&glintoEnv_release> env(glintoEnv_create());
    point(env.get(), made.settings, true);
    glinto::Owned<&urlparams_release> params(urlparams_create());
    urlparams_add(params.get(), "per_page", "1");
    json_t *reply = nullptr;
    glintoEnv_apiCall(env.get(), "glinto.photos.search", params.get(), keep_json, &reply);
    if (!step_until(env.get(), [&] { return reply != nullptr; }) || reply == reinterpret_cast<json_t *>(1)) return made;
    glinto::OwnedJson owned(reply);
    glintoPhotoList *list = glintoParsePhotoList(reply);
    glintoPhoto_setStaticHost(made.service->url("static").c_str());
    // The returned text belongs to the caller: it is copied, then freed with the library's own
    // allocator.
    if (char *url = glintoPhoto_url(glintoPhotoList_get(list, 0), 240)) {
      made.url = url;
      Nmem_free(url);
    }
    glintoPhotoList_release(list);
    if (made.url.empty()) return made;
    std::string body;
    glintoEnv_getPhotoByUrl(env.get(), made.url.c_str(), 0, -1, keep_body, &body);
    // Only a body marked as a 200 is kept, without its mark.
    if (step_until(env.get(), [&] { return !body.empty(); }) && body[0] == '+') made.bytes = body.substr(1);
    return made;
  }();
  return s;
}

}  // namespace

// A service that runs but gave no photo counts as absent too, since the scenarios need the bytes.
const glinto::test::PhotoService *service() {
  Shared &s = shared();
  return s.service && s.service->ok() && !s.bytes.empty() ? s.service.get() : nullptr;
}

std::string service_error() {
  Shared &s = shared();
  if (!s.service) return "no service";
  if (!s.service->ok()) return s.service->error();
  return s.bytes.empty() ? "no photo from the service" : "";
}

const std::string &photo_url() { return shared().url; }
const std::string &photo_bytes() { return shared().bytes; }

bool point_at(glintoEnv *env, bool token) { return point(env, shared().settings, token); }

glintoEnv *started_env(bool token) noexcept {
  glintoEnv *env = glintoEnv_create();
  if (!env) return nullptr;
  if (point_at(env, token) && glintoEnv_start(env) == 0) return env;
  glintoEnv_release(env);
  return nullptr;
}

// The multiplication wraps modulo 2^64 by design. An empty body hashes to the starting value, not
// to 0, which record() keeps for no body at all.
uint64_t fnv1a(const void *bytes, size_t length) noexcept {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < length; i++) h = (h ^ static_cast<const unsigned char *>(bytes)[i]) * 1099511628211ull;
  return h;
}

// For use between runs, when no request can still call back into this object.
void Seen::reset() noexcept {
  calls = 0;
  status = code = -1;
  json = fromCache = false;
  length = detail = blocks = -1;
  hash = 0;
}

// Leaves calls alone: the callback raises it after everything else is stored. A null body gives
// length -1, an empty one 0.
void Seen::record(httprequest *request, json_t *reply) noexcept {
  status = httprequest_status(request);
  code = httprequest_getcode(request);
  json = reply != nullptr;
  fromCache = httprequest_fromcache(request) != 0;
  int32_t n = 0;
  const char *body = httprequest_getcontent(request, &n);
  length = body ? n : -1;
  hash = body ? fnv1a(body, static_cast<size_t>(n)) : 0;
}

int32_t Seen::callback(glintoEnv *, httprequest *request, json_t *reply, void *userData) noexcept {
  auto *self = static_cast<Seen *>(userData);
  self->record(request, reply);
  // Has to come last: a waiter that sees the new count then also sees every field stored before
  // it.
  self->calls++;
  return 0;
}

// Returns as soon as the count is at least n, so a surplus completion shows only when the caller
// reads calls later.
bool wait_calls(const Seen &seen, int n, std::chrono::milliseconds timeout) noexcept {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (seen.calls.load() < n) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool body_has(httprequest *request, const char *text) noexcept {
  int32_t n = 0;
  const char *body = httprequest_getcontent(request, &n);
  return body && n > 0 && memmem(body, static_cast<size_t>(n), text, std::strlen(text)) != nullptr;
}

}  // namespace glinto::alloc
