// A download into a file that appears whole or not at all: the body is written to a new
// temporary file beside the target, which replaces the target only once the transfer has
// succeeded; otherwise it is removed and whatever was at the target stays as it was.
#pragma once

#include <glinto/support/channel.h>

#include <string>

namespace glinto::jni {

class DownloadFile {
 public:
  // A writable channel over a new temporary file in path's directory, its engine in *file;
  // null (logged, nothing created) when the file cannot be made. Releasing the channel
  // closes the file and, unless finish moved it into place, removes it.
  static Nchannel *open(const char *path, DownloadFile **file) noexcept;

  // Ends the transfer: when ok and every byte was written, moves the file onto the target
  // and returns true; otherwise removes it and returns false. Only the first call acts.
  bool finish(bool ok) noexcept;

  DownloadFile(const DownloadFile &) = delete;
  DownloadFile &operator=(const DownloadFile &) = delete;
  ~DownloadFile();

 private:
  DownloadFile() = default;
  static int32_t write(Nchannel *channel, const void *bytes, int32_t count) noexcept;
  static int32_t close(Nchannel *channel) noexcept;

  int fd_ = -1;
  std::string target_;
  std::string temporary_;
  bool failed_ = false;  // a write failed: the file misses bytes
  bool done_ = false;    // finish has run (the temporary is gone, either way)
};

}  // namespace glinto::jni
