/*
 * Backs a writable channel with a file engine. open creates the temporary file and hands the
 * engine to the channel, write appends the body to it, and finish settles the outcome by a rename
 * or an unlink. The channel's close callback deletes the engine, so the pointer given out in *file
 * is borrowed and must not be used after that.
 */
#include "jni/download_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include "support/log.h"

namespace glinto::jni {

namespace {

constexpr char kTag[] = "glinto::api";

// A name no other download uses: the process, a counter, and O_EXCL against anything else.
std::string temporary_name(const std::string &directory, const std::string &base, int attempt) {
  static std::atomic<unsigned> counter{0};
  return directory + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt) + ".part";
}

}  // namespace

DownloadFile::~DownloadFile() {
  if (fd_ >= 0) ::close(fd_);
}

Nchannel *DownloadFile::open(const char *path, DownloadFile **file) noexcept {
  if (file) *file = nullptr;
  if (!path || !*path || !file) return nullptr;
  try {
    std::unique_ptr<DownloadFile> engine(new DownloadFile);
    engine->target_ = path;
    const size_t slash = engine->target_.rfind('/');
    // The separator is added later, so a file in the root gets an empty directory: "/a.jpg" gives
    // "" and "/.a.jpg...", "a.jpg" gives ".", and "/x/a.jpg" gives "/x".
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "" : engine->target_.substr(0, slash);
    const std::string base = slash == std::string::npos ? engine->target_ : engine->target_.substr(slash + 1);
    // A path that ends in a slash names no file.
    if (base.empty()) {
      log_error(kTag, "error open file %s\n", path);
      return nullptr;
    }
    // Only a name already taken is worth another try; any other error would repeat.
    for (int attempt = 0; attempt < 16 && engine->fd_ < 0; attempt++) {
      engine->temporary_ = temporary_name(directory, base, attempt);
      engine->fd_ = ::open(engine->temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (engine->fd_ < 0 && errno != EEXIST) break;
    }
    if (engine->fd_ < 0) {
      log_error(kTag, "error open file %s\n", path);
      return nullptr;
    }
    // A file that is replaced keeps its permissions.
    struct stat existing;
    if (::stat(path, &existing) == 0 && S_ISREG(existing.st_mode)) ::fchmod(engine->fd_, existing.st_mode & 07777);
    Nchannel *channel =
        NchannelInitGeneric("downloadfile", engine.get(), nullptr, &DownloadFile::write, nullptr, &DownloadFile::close);
    // On this path the engine is still owned here, so its destructor closes the descriptor.
    if (!channel) {
      ::unlink(engine->temporary_.c_str());
      log_error(kTag, "error create Nchannel %s\n", path);
      return nullptr;
    }
    NchannelSetAutoRelease(channel, 1);
    *file = engine.release();
    return channel;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int32_t DownloadFile::write(Nchannel *channel, const void *bytes, int32_t count) noexcept {
  auto *self = static_cast<DownloadFile *>(NchannelGetEngine(channel));
  // finish leaves the descriptor open, so done_ is what keeps later writes out of a file already
  // moved into place.
  if (!self || self->failed_ || self->done_) return -1;
  const auto *at = static_cast<const char *>(bytes);
  int32_t left = count;
  // A write may take fewer bytes than asked: of 10, 4 go in and the loop continues with 6.
  while (left > 0) {
    const ssize_t wrote = ::write(self->fd_, at, static_cast<size_t>(left));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A full disk: the file would have a hole, so nothing more goes in.
      self->failed_ = true;
      return -1;
    }
    at += wrote;
    left -= static_cast<int32_t>(wrote);
  }
  return count;
}

bool DownloadFile::finish(bool ok) noexcept {
  if (done_) return false;
  done_ = true;
  if (ok && !failed_ && ::rename(temporary_.c_str(), target_.c_str()) == 0) return true;
  if (ok && !failed_) log_error(kTag, "cannot move a download onto %s", target_.c_str());
  ::unlink(temporary_.c_str());
  return false;
}

int32_t DownloadFile::close(Nchannel *channel) noexcept {
  auto *self = static_cast<DownloadFile *>(NchannelGetEngine(channel));
  if (!self) return -1;
  // After an earlier finish this does nothing, so a moved file stays.
  self->finish(false);  // a download that never finished leaves nothing behind
  delete self;
  return 0;
}

}  // namespace glinto::jni
