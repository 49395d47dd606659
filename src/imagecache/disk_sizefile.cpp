// The size file: the cache's current size as decimal digits, replaced by rename.
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

uint32_t staticimagediskcache::read_size_file() const noexcept {
  int fd = ::open(sizePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[32];
  ssize_t got;
  do {
    got = ::read(fd, text, sizeof text - 1);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got <= 0) return 0;
  // Digits only: a sign or a value beyond 32 bits is not a size this cache wrote.
  uint64_t value = 0;
  ssize_t i = 0;
  for (; i < got && text[i] >= '0' && text[i] <= '9'; i++) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > UINT32_MAX) return 0;
  }
  return i > 0 ? static_cast<uint32_t>(value) : 0;
}

void staticimagediskcache::write_size_file() noexcept {
  if (write_size(index.size())) sizeWritten = index.size();
}

bool staticimagediskcache::write_size(uint32_t size) noexcept {
  char digits[16];
  int length = std::snprintf(digits, sizeof digits, "%u", size);
  int fd = ::open(tmpSizePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int done = 0;
  while (done < length) {
    ssize_t wrote = ::write(fd, digits + done, static_cast<size_t>(length - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<int>(wrote);
  }
  // A size file that cannot be written leaves the previous one in place.
  return ::close(fd) == 0 && done == length && ::rename(tmpSizePath.c_str(), sizePath.c_str()) == 0;
}

void staticimagediskcache::write_size_file_if_changed() noexcept {
  if (sizeWritten == index.size()) return;
  if (!threaded()) return write_size_file();
  // The commit thread writes it: file creation and renames wait on the file system's
  // journal while another file is synced, and this thread must not.
  glinto::MutexLock lock(mutex, glinto::defer_lock);
  if (!lock.acquire()) return;
  sizeToWrite = index.size();
  sizeWritten = index.size();
  if (!working[glinto::imagecache::kCommitLane]) {
    working[glinto::imagecache::kCommitLane] = true;
    work[glinto::imagecache::kCommitLane].notify_one();
  }
}
