// A resumable upload through the library's driver: the start, then the file in ranges, a few
// at a time; a range that fails on the way (no answer, or a server error) is sent again a
// few times after a growing pause.
#pragma once

#include <cstdint>
#include <string>

#include "commands.h"
#include "progress.h"

namespace glinto::cli {

struct ResumableUpload {
  std::string path, name, title, tags, user_id;
  int32_t privacy = 0;
  int64_t size = 0;
  int32_t range_size = 1 << 20;
  int32_t in_flight = 2;
  int attempts = 4;  // per range, the first included
};

// The new photo's id; failures as usual (cancelled, network, service).
std::string send_resumable(Context &ctx, const ResumableUpload &upload, Progress &progress);

}  // namespace glinto::cli
