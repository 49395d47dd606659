// One owner vocabulary for the library's C handles and counted objects.
//
//   glinto::Owned<&httprequest_release> request(httprequest_create(url));
//   glinto::Owned<&Nmem_free, char> text(Nmem_strdup("..."));
//   glinto::OwnedJson reply(json_loadb(...));
//   auto photo = glinto::Ref<glintoPhoto>::adopt(glintoPhoto_create());   // count 0: ours now
//   auto owner = glinto::Ref<glintoPerson>::retain(glintoPhoto_getOwner(p));  // one more reference
//   auto data = glinto::Ref<cachedata>::retain_fresh(cachedata_create());   // count 1: shareable
//   glinto::OwnedFile file(std::fopen(path, "wb"));
//   if (!glinto::with_lock(mutex, [&] { ... })) return -1;
//
// A new kind of resource is one Owned<> alias where it is used, never a deleter struct.
#pragma once

#include <glinto/support/memory.h>
#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <utility>

namespace glinto {

namespace detail {
template <class F>
struct first_parameter;
template <class R, class A, class... More>
struct first_parameter<R (*)(A, More...) noexcept> {
  using type = A;
};
template <class R, class A, class... More>
struct first_parameter<R (*)(A, More...)> {
  using type = A;
};
template <auto Release>
using pointee_t = std::remove_cv_t<std::remove_pointer_t<typename first_parameter<decltype(Release)>::type>>;
}  // namespace detail

// Calls Release on a non-null pointer; its result, if any, is of no use to an owner.
template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T *pointer) const noexcept {
    if (pointer) Release(pointer);
  }
};

// A unique owner of a C handle. T defaults to what Release takes; name it when Release
// takes void * (Nmem_free, nobject_release) and the handle is typed.
template <auto Release, class T = detail::pointee_t<Release>>
using Owned = std::unique_ptr<T, Releaser<Release>>;

// A text the library allocated (Nmem_strdup, urlparams_format, ...).
using OwnedText = Owned<&Nmem_free, char>;

// The C library's release functions, wrapped, since a program may not take their
// addresses: Owned<&free_block, unsigned char[]> holds a block from malloc.
inline void free_block(void *block) noexcept { std::free(block); }
inline int close_file(std::FILE *file) noexcept { return std::fclose(file); }
using OwnedFile = Owned<&close_file>;

// jansson's json_decref is static inline: an owner over it would be a type of each
// file's own, which the types a header declares cannot hold. This one is one type.
inline void json_release(json_t *value) noexcept { json_decref(value); }
using OwnedJson = Owned<&json_release>;

// One reference to an nobject. adopt takes over a reference the caller already holds
// (or a fresh object at count 0, which belongs to its creator); retain takes a new one.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  static Ref adopt(T *object) noexcept { return Ref(object); }
  // Null when object is null or the retain fails: check before relying on it.
  static Ref retain(T *object) noexcept { return Ref(static_cast<T *>(nobject_retain(object))); }
  // Counts a fresh object's (count 0) first reference, so that others may retain and
  // release it while this Ref holds on. When that retain fails the Ref is null and the
  // object is released, which destroys it unless its lock refuses that too.
  static Ref retain_fresh(T *fresh) noexcept {
    Ref created(fresh);
    if (!fresh || !nobject_retain(fresh)) return Ref();
    (void)created.release();
    return Ref(fresh);
  }

  Ref(Ref &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref &operator=(Ref &&other) noexcept {
    if (this != &other) reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;
  ~Ref() { reset(); }

  T *get() const noexcept { return object_; }
  T *operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  // Hands the reference to the caller.
  [[nodiscard]] T *release() noexcept { return std::exchange(object_, nullptr); }
  void reset(T *object = nullptr) noexcept {
    if (T *old = std::exchange(object_, object)) nobject_release(old);
  }

 private:
  explicit Ref(T *object) noexcept : object_(object) {}
  T *object_ = nullptr;
};

// Runs f holding mutex and returns true, or returns false without running f when the
// lock cannot be taken.
//
// The rule for a failing lock: std::mutex::lock throws std::system_error only when the
// system refuses the lock (a corrupted mutex, EDEADLK, EINVAL). Inside the library that
// is the failure of the operation at hand, reported through its result like any other
// failure; it never ends the process and never escapes a noexcept function. Code that
// must not fail (destructors, release paths, callbacks without a result) tries all the
// same, skips its locked work when refused and says beside the lock what that leaves.
// Code that holds a unique_lock across a wait takes it in the same try/catch shape.
// Over a glinto::Mutex (support/thread_annotations.h) the analysis cannot see into f:
// such code takes a MutexLock with defer_lock and acquire() instead, the same rule.
template <class Mutex, class F>
[[nodiscard]] bool with_lock(Mutex &mutex, F &&f) noexcept(noexcept(f())) {
  std::unique_lock<Mutex> lock(mutex, std::defer_lock);
  try {
    lock.lock();
  } catch (const std::system_error &) {
    return false;
  }
  std::forward<F>(f)();
  return true;
}

}  // namespace glinto
