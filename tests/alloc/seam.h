// Allocation failure on demand, for the allocation-failure walk.
//
// The walk's program is linked with --wrap=malloc,calloc,realloc,free and replaces C++
// operator new and delete, so that every allocation the library makes in it, through the
// support library's Nmem_* (which libcurl and jansson use as well), its direct malloc calls
// and new, is counted here. While armed with n, the n-th allocation of every thread fails
// once (null, or std::bad_alloc for a throwing new); the ones after it succeed again.
// OpenSSL allocates inside libcrypto with its own malloc and is not reached; what libcurl
// allocates while it runs transfers and jansson while it decodes is counted but never
// failed (their own faults there, see seam.cpp).
#pragma once

#include <cstdint>

namespace glinto::alloc {

// From now on each thread counts its allocations from 0 and fails its n-th; 0 never fails
// (but still counts). Call disarm() before the run's checks allocate.
void arm(uint64_t n) noexcept;
void disarm() noexcept;
// Prints the stack of every injected failure of an n-th allocation to stderr.
void trace(uint64_t n) noexcept;
// Failures injected since the last arm().
uint64_t injected() noexcept;
// Where the last failed malloc since arm() was called from (a return address), or null.
void *malloc_failed_in() noexcept;
// Allocations that were to fail since the last arm() but were spared (see seam.cpp).
uint64_t spared() noexcept;
// The most allocations that one thread made since the last arm().
uint64_t most_counted() noexcept;
// Blocks this thread allocated minus those it freed since the last arm().
int64_t live_blocks() noexcept;

}  // namespace glinto::alloc
