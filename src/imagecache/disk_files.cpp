// Loading stored images and discarding entries whose files cannot be trusted.
#include <glinto/support/memory.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"
#include "support/owned.h"

namespace glinto::imagecache {

void LoadedFile::close() noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

LoadedFile disk_load(const char *path, int64_t expected) noexcept {
  LoadedFile file;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat st;
  // An empty file holds no image: it behaves as missing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size >= kDiskFileLimit ||
      (expected >= 0 && st.st_size != expected)) {
    ::close(fd);
    return file;
  }
  auto size = static_cast<uint32_t>(st.st_size);
  auto *bytes = static_cast<char *>(Nmem_malloc(size));
  uint32_t got = 0;
  while (bytes && got < size) {
    ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<uint32_t>(n);
  }
  // Counted from the start: the requests it answers retain and release it.
  auto data = bytes && got == size ? Ref<cachedata>::retain_fresh(cachedata_create()) : Ref<cachedata>();
  if (!data) {
    Nmem_free(bytes);
    ::close(fd);
    return file;
  }
  data->data = bytes;
  data->length = static_cast<int32_t>(size);
  file.data = data.release();
  file.groupExec = (st.st_mode & S_IXGRP) != 0;
  file.fd = fd;
  return file;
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
