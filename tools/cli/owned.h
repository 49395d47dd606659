// Ownership of the library's model objects and lists: released when the holder goes.
#pragma once

#include <cstdint>
#include <memory>

#include <glinto/corva/memory.h>

namespace glinto::cli {

template <class T, int32_t (*Release)(T *)>
struct Releaser {
  void operator()(T *p) const { Release(p); }
};
template <class T, int32_t (*Release)(T *)>
using Owned = std::unique_ptr<T, Releaser<T, Release>>;

// A string the library returned as new.
struct NmemDeleter {
  void operator()(void *p) const { Nmem_free(p); }
};
using NmemString = std::unique_ptr<char, NmemDeleter>;

}  // namespace glinto::cli
