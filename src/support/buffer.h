// The byte buffer's record, for the library's own code that reads it in place.
#pragma once

#include <glinto/support/memory.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "support/owned.h"

struct Nbuffer {
  glinto::Owned<&glinto::free_block, char[]> data;
  int32_t capacity = 0;
  int32_t increment = 64;
  int32_t length = 0;
  int32_t status = 0;  // 2 once a growth failed

  int32_t append(const void *bytes, int32_t count) noexcept;
  // Makes room for `extra` more bytes and a terminator, by the growth rule.
  bool reserve_for(int64_t extra) noexcept;
};
