// The engine's one process-wide start-up: libcurl (and through it OpenSSL) and the JSON
// library allocate through the support library.
#include <curl/curl.h>
#include <jansson.h>

#include <glinto/support/memory.h>
#include <glinto/support/time.h>
#include <glinto/http/pool.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

constexpr int32_t kNotInitialised = -1;
constexpr int32_t kReady = 0;
constexpr int32_t kFailed = 1;

std::atomic<int32_t> state{kNotInitialised};
std::mutex stateMutex;

// The support library's allocators take 32-bit sizes and refuse size 0; libcurl and
// jansson may ask for either.
uint32_t narrow(size_t size) noexcept { return size == 0 ? 1 : static_cast<uint32_t>(size); }
bool fits(size_t size) noexcept { return size <= UINT32_MAX; }

void *mem_malloc(size_t size) { return fits(size) ? Nmem_malloc(narrow(size)) : nullptr; }
void mem_free(void *block) { Nmem_free(block); }
void *mem_realloc(void *block, size_t size) { return fits(size) ? Nmem_realloc(block, narrow(size)) : nullptr; }
char *mem_strdup(const char *text) { return Nmem_strdup(text); }
void *mem_calloc(size_t count, size_t size) {
  if (count == 0 || size == 0) return Nmem_calloc(1, 1);
  if (count > UINT32_MAX / size) return nullptr;
  return Nmem_calloc(static_cast<uint32_t>(count), static_cast<uint32_t>(size));
}

}  // namespace

extern "C" {

GLINTO_API int32_t httppool_init(void) noexcept {
  int32_t current = state.load(std::memory_order_acquire);
  if (current != kNotInitialised) return current;
  try {
    std::lock_guard lock(stateMutex);
    current = state.load(std::memory_order_relaxed);
    if (current != kNotInitialised) return current;
    if (curl_global_init_mem(CURL_GLOBAL_ALL, mem_malloc, mem_free, mem_realloc, mem_strdup, mem_calloc) == CURLE_OK) {
      Corva_init();
      json_set_alloc_funcs(mem_malloc, mem_free);
      current = kReady;
    } else {
      current = kFailed;
    }
    state.store(current, std::memory_order_release);
  } catch (...) {
    return kFailed;
  }
  return current;
}

GLINTO_API int32_t httppool_fini(void) noexcept {
  try {
    std::lock_guard lock(stateMutex);
    if (state.load(std::memory_order_relaxed) == kReady) {
      curl_global_cleanup();
      state.store(kNotInitialised, std::memory_order_release);
    }
  } catch (...) {
    // Refused the lock, libcurl stays initialised, which a later httppool_init finds.
  }
  return 0;
}

}  // extern "C"
