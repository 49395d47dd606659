#include "alloc/seam.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t count, size_t size);
void *__real_realloc(void *block, size_t size);
void __real_free(void *block);
}

namespace glinto::alloc {
namespace {

std::atomic<bool> armed{false};
std::atomic<uint64_t> target{0};
// A new arm() makes every thread start counting again, threads made before it included.
std::atomic<uint64_t> generation{0};
std::atomic<uint64_t> injections{0};
std::atomic<uint64_t> most{0};
std::atomic<uint64_t> spares{0};
std::atomic<uint64_t> traced{0};
std::atomic<void *> failedCaller{nullptr};

struct ThreadCount {
  uint64_t generation = 0;
  uint64_t allocations = 0;
  int64_t live = 0;
};
// Trivial and constant-initialised: reading it never allocates.
thread_local ThreadCount counts;

ThreadCount *current() noexcept {
  if (!armed.load(std::memory_order_acquire)) return nullptr;
  uint64_t g = generation.load(std::memory_order_acquire);
  if (counts.generation != g) counts = ThreadCount{g, 0, 0};
  return &counts;
}

// Two dependencies do not survive their own allocation failures, and those faults are
// theirs, not the library's:
// - libcurl 7.88.1 inside curl_multi_socket_action: it frees a host name twice when its TLS
//   session cache cannot grow (Curl_ssl_addsessionid, from OpenSSL's new-session
//   callback), and after others its multi handle stops calling back and later divides by
//   zero;
// - jansson 2.14 inside json_loadb: its lexer ignores a failed growth of the text it saves
//   (lex_save) and then writes past the copy it makes of a string.
// An allocation that the dependency itself asks for there (Nmem_* called by the library's
// allocator callback, called by the dependency) is counted but not failed. The library's
// own callbacks allocate through deeper frames and are failed as everywhere else.
struct Spared {
  const char *library, *entry;
};
constexpr Spared kSpared[] = {{"/libcurl.so", "curl_multi_socket_action"}, {"/libjansson.so", "json_loadb"}};

bool in(const Dl_info &info, const char *library) noexcept {
  return info.dli_fname && std::strstr(info.dli_fname, library);
}

bool dependency_fault_ahead() noexcept {
  void *frames[64];
  int n = backtrace(frames, 64);
  const Spared *asking = nullptr;
  for (int i = 0; i < n; i++) {
    Dl_info info;
    if (!dladdr(frames[i], &info)) continue;
    const char *name = info.dli_sname ? info.dli_sname : "";
    if (!asking) {
      if (std::strncmp(name, "Nmem_", 5) != 0 || i + 2 >= n) continue;
      // Nmem_x, called by the allocator callback, called by the dependency.
      Dl_info outer;
      if (!dladdr(frames[i + 2], &outer)) return false;
      for (const Spared &s : kSpared)
        if (in(outer, s.library)) asking = &s;
      if (!asking) return false;
      continue;
    }
    if (in(info, asking->library) && std::strcmp(name, asking->entry) == 0) return true;
  }
  return false;
}

// Counts one allocation of this thread; true when it is the one to fail.
bool fail_now() noexcept {
  ThreadCount *c = current();
  if (!c) return false;
  uint64_t n = ++c->allocations;
  uint64_t seen = most.load(std::memory_order_relaxed);
  while (n > seen && !most.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
  if (n != target.load(std::memory_order_relaxed)) return false;
  if (dependency_fault_ahead()) {
    spares.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  injections.fetch_add(1, std::memory_order_relaxed);
  if (n == traced.load(std::memory_order_relaxed)) {
    // backtrace_symbols_fd writes without allocating.
    void *frames[48];
    int depth = backtrace(frames, 48);
    static const char kHeader[] = "injected failure:\n";
    (void)!write(2, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, depth, 2);
  }
  return true;
}

void note_allocated(void *block) noexcept {
  if (!block) return;
  if (ThreadCount *c = current()) c->live++;
}

void note_freed(void *block) noexcept {
  if (!block) return;
  if (ThreadCount *c = current()) c->live--;
}

void *allocate(size_t size) noexcept {
  if (fail_now()) return nullptr;
  void *block = __real_malloc(size ? size : 1);
  note_allocated(block);
  return block;
}

}  // namespace

void arm(uint64_t n) noexcept {
  disarm();
  target.store(n, std::memory_order_relaxed);
  injections.store(0, std::memory_order_relaxed);
  most.store(0, std::memory_order_relaxed);
  spares.store(0, std::memory_order_relaxed);
  failedCaller.store(nullptr, std::memory_order_relaxed);
  generation.fetch_add(1, std::memory_order_acq_rel);
  armed.store(true, std::memory_order_release);
}

void trace(uint64_t n) noexcept { traced.store(n, std::memory_order_relaxed); }
void disarm() noexcept { armed.store(false, std::memory_order_release); }
uint64_t injected() noexcept { return injections.load(std::memory_order_relaxed); }
void *malloc_failed_in() noexcept { return failedCaller.load(std::memory_order_relaxed); }
uint64_t spared() noexcept { return spares.load(std::memory_order_relaxed); }
uint64_t most_counted() noexcept { return most.load(std::memory_order_relaxed); }
int64_t live_blocks() noexcept {
  ThreadCount *c = current();
  return c ? c->live : 0;
}

}  // namespace glinto::alloc

using glinto::alloc::allocate;
using glinto::alloc::fail_now;
using glinto::alloc::note_allocated;
using glinto::alloc::note_freed;

extern "C" {

void *__wrap_malloc(size_t size) {
  if (fail_now()) {
    glinto::alloc::failedCaller.store(__builtin_return_address(0), std::memory_order_relaxed);
    return nullptr;
  }
  void *block = __real_malloc(size);
  note_allocated(block);
  return block;
}

void *__wrap_calloc(size_t count, size_t size) {
  if (fail_now()) return nullptr;
  void *block = __real_calloc(count, size);
  note_allocated(block);
  return block;
}

void *__wrap_realloc(void *block, size_t size) {
  if (fail_now()) return nullptr;
  void *grown = __real_realloc(block, size);
  if (!block) note_allocated(grown);
  return grown;
}

void __wrap_free(void *block) {
  note_freed(block);
  __real_free(block);
}

}  // extern "C"

// operator new without its own malloc call would miss the count: libstdc++'s calls malloc
// from inside the shared library, where the wrap does not reach.
void *operator new(size_t size) {
  void *block = allocate(size);
  if (!block) throw std::bad_alloc();
  return block;
}
void *operator new[](size_t size) { return operator new(size); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void operator delete(void *block) noexcept {
  note_freed(block);
  __real_free(block);
}
void operator delete[](void *block) noexcept { operator delete(block); }
void operator delete(void *block, size_t) noexcept { operator delete(block); }
void operator delete[](void *block, size_t) noexcept { operator delete(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { operator delete(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { operator delete(block); }
