// Loading stored images and discarding entries whose files cannot be trusted.
#include <glinto/support/memory.h>

#include <cerrno>
#include <cstdio>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"
#include "support/owned.h"
#include "support/thread_annotations.h"

namespace glinto::imagecache {

void LoadedFile::close() noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

namespace {

// Image buffers go back to a small process-wide stock when the last holder of their data
// lets go (on whatever thread that is), and the next read of an image of about that size
// takes one: no fresh allocation to fault in, and no large block freed into the heap of
// another thread for each hit. The stock outlives every cache, as the data may.
class BufferStock {
 public:
  // A buffer of at least size bytes and its capacity; null when memory runs out.
  char *take(uint32_t size, uint32_t *capacity) noexcept {
    {
      glinto::MutexLock lock(mutex_, glinto::defer_lock);
      if (lock.acquire()) {
        for (size_t i = 0; i < count_; i++) {
          // Not much larger than asked, so that a small image does not hold a large block.
          if (held_[i].capacity >= size && held_[i].capacity / 2 <= size) {
            Held found = held_[i];
            held_[i] = held_[--count_];
            bytes_ -= found.capacity;
            *capacity = found.capacity;
            return found.bytes;
          }
        }
      }
    }
    // Rounded up to whole pages, so that images of nearly one size share buffers.
    uint64_t rounded = (static_cast<uint64_t>(size) + 4095) & ~uint64_t{4095};
    *capacity = rounded > UINT32_MAX ? size : static_cast<uint32_t>(rounded);
    return static_cast<char *>(Nmem_malloc(*capacity));
  }
  void give(char *bytes, uint32_t capacity) noexcept {
    if (!bytes) return;
    {
      glinto::MutexLock lock(mutex_, glinto::defer_lock);
      if (lock.acquire() && count_ < kMost && bytes_ + capacity <= kMostBytes) {
        held_[count_++] = {bytes, capacity};
        bytes_ += capacity;
        return;
      }
    }
    Nmem_free(bytes);
  }

 private:
  static constexpr size_t kMost = 64;
  static constexpr uint64_t kMostBytes = 4u << 20;
  struct Held {
    char *bytes;
    uint32_t capacity;
  };
  glinto::Mutex mutex_;
  Held held_[kMost] GUARDED_BY(mutex_) = {};
  size_t count_ GUARDED_BY(mutex_) = 0;
  uint64_t bytes_ GUARDED_BY(mutex_) = 0;
};

BufferStock &stock() noexcept {
  // Never destroyed: data released during exit still finds it.
  static BufferStock *const instance = new BufferStock;
  return *instance;
}

// The cache's data record: a cachedata whose buffer goes back to the stock.
struct StockedData {
  cachedata data;
  uint32_t capacity;
};
static_assert(std::is_standard_layout_v<StockedData>, "requests see the record as its cachedata");

void release_stocked(void *object) noexcept {
  auto *record = static_cast<StockedData *>(object);
  stock().give(record->data.data, record->capacity);
  Nmem_free(record);
}

// A fresh record (count 0) over bytes, or null; the bytes stay the caller's on failure.
cachedata *stocked_data(char *bytes, uint32_t capacity, int32_t length) noexcept {
  auto *record = static_cast<StockedData *>(nobject_create(sizeof(StockedData), release_stocked));
  if (!record) return nullptr;
  record->data.data = bytes;
  record->data.length = length;
  record->capacity = capacity;
  return &record->data;
}

// The length the file's attribute records: -1 without a record (stored before lengths were
// recorded, or on a file system without extended attributes), -2 for a record that is no
// length.
int64_t recorded_length(int fd) noexcept {
  char text[16];
  ssize_t got = ::fgetxattr(fd, kLengthAttribute, text, sizeof text - 1);
  if (got < 0) return errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP ? -1 : -2;
  int64_t value = 0;
  for (ssize_t i = 0; i < got; i++) {
    if (text[i] < '0' || text[i] > '9' || value > INT32_MAX) return -2;
    value = value * 10 + (text[i] - '0');
  }
  return got > 0 ? value : -2;
}

}  // namespace

LoadedFile disk_load(const char *path, int64_t expected) noexcept {
  LoadedFile file;
  // A link is never followed and a FIFO never waited on: whatever sits at the name is
  // looked at before a byte is read.
  int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    file.foreign = errno == ELOOP;
    return file;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return file;
  }
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    file.foreign = true;
    ::close(fd);
    return file;
  }
  // An empty file holds no image: it behaves as missing.
  if (st.st_size <= 0 || st.st_size >= kDiskFileLimit || (expected >= 0 && st.st_size != expected)) {
    ::close(fd);
    return file;
  }
  if (int64_t recorded = recorded_length(fd); recorded != -1 && recorded != st.st_size) {
    file.damaged = true;
    ::close(fd);
    return file;
  }
  auto size = static_cast<uint32_t>(st.st_size);
  uint32_t capacity = 0;
  char *bytes = stock().take(size, &capacity);
  uint32_t got = 0;
  while (bytes && got < size) {
    ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<uint32_t>(n);
  }
  // Counted from the start: the requests it answers retain and release it.
  auto data = bytes && got == size ? Ref<cachedata>::retain_fresh(stocked_data(bytes, capacity, static_cast<int32_t>(size)))
                                   : Ref<cachedata>();
  if (!data) {
    stock().give(bytes, capacity);
    ::close(fd);
    return file;
  }
  file.data = data.release();
  file.groupExec = (st.st_mode & S_IXGRP) != 0;
  file.fd = fd;
  return file;
}

bool disk_seal(int fd, uint32_t length) noexcept {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%u", length);
  // Without room for the record the image is still whole once synced; it is only not
  // checked against a later cut.
  (void)::fsetxattr(fd, kLengthAttribute, digits, static_cast<size_t>(n), 0);
  int result;
  do {
    result = ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace glinto::imagecache

void staticimagediskcache::discard(glinto::imagecache::DiskEntry *entry) noexcept {
  if (entry->fd >= 0) ::close(entry->fd);
  entry->fd = -1;
  if (entry->key) {
    if (entry->tmpFile) ::unlink(tmp_path(entry->key));
    ::unlink(cache_path(entry->key));
  }
  entry->tmpFile = false;
  index.stats.word[IMAGECACHE_STAT_DISCARDED]++;
  glinto::imagecache::stats_add64(index.stats, IMAGECACHE_STAT_BYTES_DISCARDED, entry->size);
  // Its bytes are gone from the disk, so they leave the size at once; the empty shell stays
  // on its list until a trim evicts it.
  index.shrink(entry->size);
  entry->size = 0;
  index.forget(entry);
}
