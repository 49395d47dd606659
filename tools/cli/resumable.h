// A resumable upload through the library's driver: the start, then the file in ranges, a few
// at a time; a range that fails on the way (no answer, or a server error) is sent again a
// few times after a growing pause. The upload's id, transfer URL and the bytes the service
// confirmed are kept in a state file while it runs, so that the same command after a
// failure or Ctrl-C continues that upload instead of sending the file again.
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
  std::string state_path;  // where the upload's state is kept; empty: nowhere
};

// The state file of an upload of path (its size and modification time, to the service's
// resumable endpoint): a changed file is a new upload.
std::string upload_state_path(const std::string &path, const std::string &endpoint);

// The new photo's id; failures as usual (cancelled, network, service).
std::string send_resumable(Context &ctx, const ResumableUpload &upload, Progress &progress);

}  // namespace glinto::cli
