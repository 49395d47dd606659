// The pointer array's record, for library code and tests that look at its slots.
#pragma once

#include <glinto/support/array.h>

#include <cstdint>
#include <memory>

#include "support/owned.h"

struct NArray {
  int32_t length = 0;    // slots in use; detach and prune leave null slots behind
  int32_t capacity = 0;  // slots allocated
  NArray_releaseFunc releaseFunc = nullptr;
  glinto::Owned<&glinto::free_block, void *[]> items;

  int32_t append(void *element) noexcept;
  void reset() noexcept;
};
