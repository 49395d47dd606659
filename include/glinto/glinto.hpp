// glinto for C++17: owners for every handle of the C API, counted references to model
// objects, move-only callbacks, and a blocking wait for one call. Header-only, over
// <glinto/glinto.h>; link libkelva_glinto as for C.
//
//   glinto::cpp::Env env;
//   glinto::cpp::set_ca_bundle(ca);                       // process-wide
//   env.point_at(glinto::cpp::Endpoints::of_service("https://127.0.0.1:8443"));
//   env.set_application(key, secret);
//   env.start();
//   glinto::cpp::Outcome found = env.perform(glintoSearch, "winter", 1, 25);
//   auto photos = glinto::cpp::List<glintoPhoto>::parsed(glintoParsePhotoList(found.json.get()));
//   for (glinto::cpp::Ref<glintoPhoto> photo : photos) std::puts(glintoPhoto_getTitle(photo.get()));
//
// Threads: callbacks run on the environment's looper thread (or on the thread that
// steps it); an exception thrown by a callback is caught there and logged under the tag
// "glinto::cpp", never passed on. Env is used by one owner; its calls may be made from
// any thread.
#ifndef GLINTO_GLINTO_HPP
#define GLINTO_GLINTO_HPP

#include <glinto/glinto.h>
#include <jansson.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace glinto::cpp {

// ---- unique owners of C handles ----

// Owns one handle and calls Release on it once. Move-only.
template <class T, auto Release>
class Unique {
 public:
  Unique() noexcept = default;
  explicit Unique(T *handle) noexcept : handle_(handle) {}
  Unique(Unique &&other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Unique &operator=(Unique &&other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  Unique(const Unique &) = delete;
  Unique &operator=(const Unique &) = delete;
  ~Unique() { reset(); }

  T *get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // Hands the handle to the caller (or to a C function that takes it over).
  [[nodiscard]] T *release() noexcept { return std::exchange(handle_, nullptr); }
  void reset(T *handle = nullptr) noexcept {
    if (T *old = std::exchange(handle_, handle)) Release(old);
  }

 private:
  T *handle_ = nullptr;
};

namespace detail {
// jansson's json_decref is static inline: one named function makes one owner type.
inline void json_release(json_t *value) noexcept { json_decref(value); }
}  // namespace detail

using Params = Unique<urlparams, &urlparams_release>;
using Channel = Unique<Nchannel, &NchannelRelease>;
using Digest = Unique<Ndigest, &Ndigest_release>;
using Text = Unique<char, &Nmem_free>;  // strings the library returns as new
using Json = Unique<json_t, &detail::json_release>;
// A request until it is queued: a push or a builder takes it over (release() it then).
using Request = Unique<httprequest, &httprequest_release>;
using Pool = Unique<httppool, &httppool_release>;
using Looper = Unique<httppoollooper, &httppoollooper_release>;
using MemoryCache = Unique<staticimagecache, &staticimagecache_release>;
using DiskCache = Unique<staticimagediskcache, &staticimagediskcache_release>;

// ---- counted references to nobjects (model objects, telemetry, cache data) ----

// One counted reference. Copying retains, destruction releases: a holder the object is
// handed to (a list, another object's setter) takes its own reference, so a Ref never
// has to be released by hand, and never too early.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  // A fresh object (a create or parse result, count 0): its first reference is counted
  // here. Null, and the object destroyed, when that fails.
  static Ref fresh(T *object) noexcept {
    if (!object) return Ref();
    if (!nobject_retain(object)) {
      nobject_release(object);
      return Ref();
    }
    return Ref(object);
  }
  // A new reference to an object someone else holds (a list element, a getter's result).
  static Ref borrow(T *object) noexcept { return Ref(object && nobject_retain(object) ? object : nullptr); }
  // Takes over a reference the caller holds already (a list's detach).
  static Ref adopt(T *object) noexcept { return Ref(object); }

  Ref(const Ref &other) noexcept : Ref(borrow(other.object_)) {}
  Ref &operator=(const Ref &other) noexcept {
    if (this != &other) *this = borrow(other.object_);
    return *this;
  }
  Ref(Ref &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref &operator=(Ref &&other) noexcept {
    if (this != &other) reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  ~Ref() { reset(); }

  T *get() const noexcept { return object_; }
  T *operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  void reset() noexcept { reset(nullptr); }

 private:
  explicit Ref(T *object) noexcept : object_(object) {}
  void reset(T *object) noexcept {
    if (T *old = std::exchange(object_, object)) nobject_release(old);
  }
  T *object_ = nullptr;
};

// A typed model list (every one is an NArray of T that releases its elements). Owned;
// its elements are handed out as Refs, and appending takes a Ref the list retains.
template <class T>
class List {
 public:
  List() noexcept = default;
  // Takes over a list from a parser or from a glinto*List_create.
  static List parsed(NArray *list) noexcept { return List(list); }

  int32_t size() const noexcept { return NArray_length(list_.get()); }
  // The element at index (a new reference), or null.
  Ref<T> operator[](int32_t index) const noexcept {
    return Ref<T>::borrow(static_cast<T *>(NArray_get(list_.get(), index)));
  }
  // The list keeps its own reference; false when the list or element is null or
  // memory runs out.
  bool append(const Ref<T> &element) noexcept {
    if (!list_ || !element || !nobject_retain(element.get())) return false;
    if (NArray_append(list_.get(), element.get()) == 0) return true;
    nobject_release(element.get());
    return false;
  }
  // Takes the element out of its slot (the slot stays, empty).
  Ref<T> detach(int32_t index) noexcept {
    return Ref<T>::adopt(static_cast<T *>(NArray_detach(list_.get(), index)));
  }
  NArray *get() const noexcept { return list_.get(); }
  // Hands the list to a C setter that takes it over.
  [[nodiscard]] NArray *release() noexcept { return list_.release(); }
  explicit operator bool() const noexcept { return static_cast<bool>(list_); }

  class iterator {
   public:
    iterator(const List *list, int32_t index) noexcept : list_(list), index_(index) {}
    Ref<T> operator*() const noexcept { return (*list_)[index_]; }
    iterator &operator++() noexcept {
      ++index_;
      return *this;
    }
    bool operator!=(const iterator &other) const noexcept { return index_ != other.index_; }

   private:
    const List *list_;
    int32_t index_;
  };
  iterator begin() const noexcept { return iterator(this, 0); }
  iterator end() const noexcept { return iterator(this, size()); }

 private:
  explicit List(NArray *list) noexcept : list_(list) {}
  Unique<NArray, &NArray_release> list_;
};

// ---- move-only callables ----

template <class Signature>
class UniqueFunction;

// std::function that holds move-only callables (a lambda owning a unique_ptr or a promise).
template <class R, class... Args>
class UniqueFunction<R(Args...)> {
 public:
  UniqueFunction() noexcept = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, UniqueFunction>>>
  UniqueFunction(F &&f) : impl_(new Impl<std::decay_t<F>>(std::forward<F>(f))) {}
  UniqueFunction(UniqueFunction &&) noexcept = default;
  UniqueFunction &operator=(UniqueFunction &&) noexcept = default;

  R operator()(Args... args) { return impl_->call(std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return static_cast<bool>(impl_); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual R call(Args... args) = 0;
  };
  template <class F>
  struct Impl final : Base {
    explicit Impl(F &&f) : f_(std::move(f)) {}
    explicit Impl(const F &f) : f_(f) {}
    R call(Args... args) override { return f_(std::forward<Args>(args)...); }
    F f_;
  };
  std::unique_ptr<Base> impl_;
};

// ---- replies ----

// A completed request as its callback sees it: everything is readable until the
// callback returns, then the request is gone (copy what is kept, or use Outcome).
class Reply {
 public:
  Reply(glintoEnv *env, httprequest *request, json_t *json) noexcept : env_(env), request_(request), json_(json) {}
  glintoEnv *env() const noexcept { return env_; }
  httprequest *request() const noexcept { return request_; }
  // The decoded reply of a service call (borrowed), or null.
  json_t *json() const noexcept { return json_; }
  int32_t status() const noexcept { return httprequest_status(request_); }
  int32_t code() const noexcept { return httprequest_getcode(request_); }
  // Why it failed (HTTPREQUEST_FAILURE_*) and the library's text for it.
  int32_t failure() const noexcept { return httprequest_getfailure(request_); }
  const char *failure_text() const noexcept { return httprequest_getfailuretext(request_); }
  bool from_cache() const noexcept { return httprequest_fromcache(request_) == 1; }
  // Timings and byte counts (null when none were collected); the record may be kept.
  Ref<httptelemetry> telemetry() const noexcept { return Ref<httptelemetry>::adopt(httprequest_gettelemetry(request_)); }
  std::string_view body() const noexcept {
    int32_t length = 0;
    const char *content = httprequest_getcontent(request_, &length);
    return content ? std::string_view(content, static_cast<size_t>(length)) : std::string_view();
  }
  // An HTTP 200 answer; for a service call, also the service's "stat" of "ok".
  bool ok() const noexcept {
    if (status() != HTTPREQUEST_STATUS_SUCCEEDED || code() != 200) return false;
    if (!json_) return true;
    const char *stat = glintoGetResultStat(json_);
    return stat && std::string_view(stat) == "ok";
  }

 private:
  glintoEnv *env_;
  httprequest *request_;
  json_t *json_;
};

using Callback = UniqueFunction<void(const Reply &)>;
// A login's end: success, and the request of the step that ended the chain.
using LoginCallback = UniqueFunction<void(bool, const Reply &)>;

// What one call left behind, copied so that it outlives the request.
struct Outcome {
  bool started = false;  // false: the call was refused before it was queued (nothing ran)
  int32_t status = -1;
  int32_t code = -1;
  int32_t failure = HTTPREQUEST_FAILURE_NONE;
  std::string failure_text;
  std::string body;
  std::string url;
  bool from_cache = false;
  bool ok = false;  // as Reply::ok
  Json json;        // the decoded reply of a service call (a copy of our own)

  static Outcome of(const Reply &reply) {
    Outcome o;
    o.started = true;
    o.status = reply.status();
    o.code = reply.code();
    o.failure = reply.failure();
    o.failure_text = reply.failure_text();
    o.body = std::string(reply.body());
    if (const char *url = httprequest_geturl(reply.request())) o.url = url;
    o.from_cache = reply.from_cache();
    o.ok = reply.ok();
    // A copy of its own, not a shared reference: the outcome goes to another thread, and
    // jansson reads a count it may be decrementing there without synchronisation.
    if (reply.json()) o.json.reset(json_deep_copy(reply.json()));
    return o;
  }
  static Outcome refused(std::string why) {
    Outcome o;
    o.failure_text = std::move(why);
    return o;
  }
};

namespace detail {

inline constexpr char kLogTag[] = "glinto::cpp";

// Set while a callback runs on this thread: a blocking wait there would wait for itself.
inline bool &in_callback() noexcept {
  thread_local bool inside = false;
  return inside;
}

struct CallbackScope {
  CallbackScope() noexcept : was_(std::exchange(in_callback(), true)) {}
  ~CallbackScope() { in_callback() = was_; }
  bool was_;
};

template <class F>
void run_guarded(F &&f) noexcept {
  CallbackScope scope;
  try {
    f();
  } catch (const std::exception &e) {
    Nlog_error(kLogTag, "a callback threw: %s", e.what());
  } catch (...) {
    Nlog_error(kLogTag, "a callback threw");
  }
}

// The C user callback of every call: runs the boxed callable once and frees it.
inline int32_t call_trampoline(glintoEnv *env, httprequest *request, json_t *json, void *data) noexcept {
  std::unique_ptr<Callback> callback(static_cast<Callback *>(data));
  if (callback && *callback) {
    Reply reply(env, request, json);
    run_guarded([&] { (*callback)(reply); });
  }
  return 0;
}

inline void login_trampoline(glintoEnv *env, int32_t success, httprequest *request, void *data) noexcept {
  std::unique_ptr<LoginCallback> callback(static_cast<LoginCallback *>(data));
  if (callback && *callback) {
    Reply reply(env, request, nullptr);
    run_guarded([&] { (*callback)(success == 1, reply); });
  }
}

}  // namespace detail

// ---- process-wide settings ----

// The CA bundle for TLS verification of every request of every environment (null:
// libcurl's default). true on success.
inline bool set_ca_bundle(const char *path) noexcept { return httpsettings_set_cabundle(path) == 0; }
// The base of every image address (null: the built-in host).
inline bool set_static_host(const char *base) noexcept { return glintoPhoto_setStaticHost(base) == 0; }

// ---- the environment ----

// Where an environment sends its requests; empty fields keep the built-in value.
struct Endpoints {
  std::string api, upload, auto_upload, resumable, login_host, secure_host;

  // The local photo service (tools/photoservice) at base, as "https://127.0.0.1:PORT".
  static Endpoints of_service(const std::string &base) {
    std::string host = base.substr(base.find("://") == std::string::npos ? 0 : base.find("://") + 3);
    return Endpoints{base + "/services/rest/", base + "/services/upload/",  base + "/services/upload/",
                     base + "/services/resumable/upload/", host, host};
  }
};

class Env {
 public:
  // Check with operator bool: null when the environment could not be created.
  Env() noexcept : env_(glintoEnv_create()) {}
  // Stops the looper, then releases: calls still queued complete as cancelled, and
  // their callbacks run before the destructor returns. Never from inside a callback.
  ~Env() {
    if (started_) glintoEnv_stop(env_.get());
  }
  Env(const Env &) = delete;
  Env &operator=(const Env &) = delete;

  glintoEnv *get() const noexcept { return env_.get(); }
  explicit operator bool() const noexcept { return static_cast<bool>(env_); }

  // Runs f(env) holding the environment's lock (the credentials and endpoints are
  // guarded by it); false when the lock is refused.
  template <class F>
  bool locked(F &&f) {
    if (glintoEnv_lock(env_.get()) != 0) return false;
    struct Unlock {
      glintoEnv *env;
      ~Unlock() { glintoEnv_unlock(env); }
    } unlock{env_.get()};
    f(env_.get());
    return true;
  }

  bool point_at(const Endpoints &endpoints) {
    auto text = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
    int32_t failed = -1;
    bool ran = locked([&](glintoEnv *e) {
      failed = glintoEnv_setApiEndpoint(e, text(endpoints.api)) | glintoEnv_setUploadEndpoint(e, text(endpoints.upload)) |
               glintoEnv_setAutoUploadEndpoint(e, text(endpoints.auto_upload)) |
               glintoEnv_setResumableUploadEndpoint(e, text(endpoints.resumable)) |
               glintoEnv_setLoginHost(e, text(endpoints.login_host)) |
               glintoEnv_setSecureHost(e, text(endpoints.secure_host));
    });
    return ran && failed == 0;
  }
  bool set_application(const char *key, const char *secret) {
    int32_t result = -1;
    return locked([&](glintoEnv *e) { result = glintoEnv_setApplication(e, key, secret); }) && result == 0;
  }
  bool set_token(const char *token, const char *secret) {
    int32_t result = -1;
    return locked([&](glintoEnv *e) { result = glintoEnv_setToken(e, token, secret); }) && result == 0;
  }
  // The memory cache (and, with a directory, the disk cache behind it) in front of
  // photo downloads; negative sizes take the defaults (20 MiB, 100 MiB).
  bool enable_photo_cache(int32_t memory_bytes, int32_t disk_bytes, const char *directory) noexcept {
    return glintoEnv_enablePhotoCache(env_.get(), memory_bytes, disk_bytes, 0, directory) == 0;
  }

  // The looper thread drives every transfer; without it, step() or perform() do.
  bool start() noexcept {
    if (!env_ || started_) return false;
    started_ = glintoEnv_start(env_.get()) == 0;
    return started_;
  }
  // Waits for the looper; with soft, until every pool is empty first.
  void stop(bool soft = false) noexcept {
    if (!started_) return;
    if (soft)
      glintoEnv_softstop(env_.get());
    else
      glintoEnv_stop(env_.get());
    started_ = false;
  }
  bool started() const noexcept { return started_; }
  int32_t step(int32_t max_iterations = 1) noexcept { return glintoEnv_step(env_.get(), max_iterations); }

  // Starts builder(env, args..., userCallback, userData) -- any request builder, photo
  // download or upload -- with callback as its completion. The queued request (valid
  // until the callback returns), or null: then nothing was queued and the callback is
  // dropped without running.
  template <class Builder, class... Args>
  httprequest *call(Builder builder, Callback callback, Args &&...args) {
    auto *box = new (std::nothrow) Callback(std::move(callback));
    if (!box) return nullptr;
    httprequest *request = builder(env_.get(), std::forward<Args>(args)..., &detail::call_trampoline, box);
    if (!request) delete box;
    return request;
  }

  // The same call, its outcome delivered through a future. A refused call gives a ready
  // future whose outcome is not started.
  template <class Builder, class... Args>
  std::future<Outcome> submit(Builder builder, Args &&...args) {
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> future = promise->get_future();
    httprequest *request = call(
        builder,
        [promise](const Reply &reply) {
          try {
            promise->set_value(Outcome::of(reply));
          } catch (...) {
            promise->set_exception(std::current_exception());
          }
        },
        std::forward<Args>(args)...);
    if (!request) promise->set_value(Outcome::refused("the call was refused before it was queued"));
    return future;
  }

  // The same call, waited for: on the looper when started, else by stepping the
  // environment on this thread. Refused (not started) inside a callback, where the
  // wait would be for the thread itself.
  template <class Builder, class... Args>
  Outcome perform(Builder builder, Args &&...args) {
    if (detail::in_callback()) return Outcome::refused("perform() inside a callback would wait for itself");
    std::future<Outcome> future = submit(builder, std::forward<Args>(args)...);
    return wait(future);
  }
  Outcome wait(std::future<Outcome> &future) {
    if (!started_) {
      while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        if (step(1) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return future.get();
  }

  // Logs in with an account name and password (the token pair is kept in the
  // environment on success). The first request, or null (callback dropped unrun).
  httprequest *login(const char *account, const char *password, LoginCallback callback) {
    auto *box = new (std::nothrow) LoginCallback(std::move(callback));
    if (!box) return nullptr;
    httprequest *request = glintoEnv_loginWithUserData(env_.get(), account, password, &detail::login_trampoline, box);
    if (!request) delete box;
    return request;
  }

 private:
  Unique<glintoEnv, &glintoEnv_release> env_;
  bool started_ = false;
};

}  // namespace glinto::cpp

#endif
