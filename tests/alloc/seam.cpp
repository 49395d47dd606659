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

// libcurl 7.88.1 does not survive its own allocation failures inside
// curl_multi_socket_action: it frees a host name twice when its TLS session cache cannot
// grow (Curl_ssl_addsessionid, from OpenSSL's new-session callback), and after others its
// multi handle stops calling back and later divides by zero. Those faults are the
// dependency's: an allocation that libcurl itself asks for (through the library's
// allocator callbacks, Nmem_* called from a function that libcurl called) below
// curl_multi_socket_action is counted but not failed. The library's own callbacks there
// allocate through deeper frames and are failed as everywhere else.
bool libcurl_in_transfer() noexcept {
  void *frames[64];
  int n = backtrace(frames, 64);
  bool viaNmem = false, inTransfer = false;
  for (int i = 0; i < n; i++) {
    Dl_info info;
    if (!dladdr(frames[i], &info)) continue;
    const char *name = info.dli_sname ? info.dli_sname : "";
    const char *file = info.dli_fname ? info.dli_fname : "";
    if (!viaNmem && std::strncmp(name, "Nmem_", 5) == 0 && i + 2 < n) {
      // Nmem_x, called by the allocator callback, called by libcurl.
      Dl_info outer;
      viaNmem = dladdr(frames[i + 2], &outer) && outer.dli_fname && std::strstr(outer.dli_fname, "/libcurl.so");
    }
    if (std::strcmp(name, "curl_multi_socket_action") == 0 && std::strstr(file, "/libcurl.so")) inTransfer = true;
  }
  return viaNmem && inTransfer;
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
  if (libcurl_in_transfer()) {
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
