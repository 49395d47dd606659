// Events of requests that went to the network: each download is written to tmp/NAME and
// moved into cache/NAME only when it succeeded.
#include <glinto/support/memory.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

namespace {

staticimagediskcache *owner_of(cacher *self) noexcept {
  return self ? reinterpret_cast<DiskCacher *>(self)->cache : nullptr;
}

bool write_all(int fd, const char *bytes, int32_t length) noexcept {
  int32_t done = 0;
  while (done < length) {
    ssize_t wrote = ::write(fd, bytes + done, static_cast<size_t>(length - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<int32_t>(wrote);
  }
  return true;
}

void end_download(staticimagediskcache *cache, DiskEntry *entry, cachedata *data) noexcept {
  if (entry->downloading() && cache->downloads > 0) cache->downloads--;
  cache->index.finish_download(entry, data);
}

void begin_download(staticimagediskcache *cache, const char *name, httprequest *request, int32_t hints) noexcept {
  std::unique_ptr<DiskEntry> owned(new (std::nothrow) DiskEntry);
  if (!owned) return;
  DiskEntry *entry = owned.get();
  entry->key = Nmem_strdup(name);
  entry->node.stamp = stamp_now();
  entry->hints = hints;
  entry->serial = ++cache->serials;
  if (!entry->key || !cache->index.begin_download(entry, request) || !cache->index.insert(entry)) {
    disk_destroy_entry(owned.release());
    return;
  }
  cache->index.touch(entry);
  (void)owned.release();
  cache->downloads++;
}

// The temporary file is made when the first bytes arrive: requests that wait for a
// transfer slot hold no descriptor.
bool open_temporary(staticimagediskcache *cache, DiskEntry *entry) noexcept {
  mode_t mode = (entry->hints & CACHEHINT_EVICT_FIRST) ? 0610 : 0600;
  // Exclusive: a file left by someone else is never written into.
  int fd = ::open(cache->tmp_path(entry->key), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  entry->fd = fd;
  entry->tmpFile = true;
  // The mode is the hint: the umask must not take the group-execute bit away.
  if (::fchmod(fd, mode) != 0) return false;
  cache->index.stats.word[IMAGECACHE_STAT_STORED]++;
  return true;
}

void append(staticimagediskcache *cache, DiskEntry *entry, const char *bytes, int32_t length) noexcept {
  if (length <= 0 || !bytes) return;
  if (entry->fd < 0 && !open_temporary(cache, entry)) return cache->fail_download(entry);
  if (static_cast<int64_t>(entry->size) + length > INT32_MAX || !write_all(entry->fd, bytes, length))
    return cache->fail_download(entry);
  entry->size += static_cast<uint32_t>(length);
  cache->index.add_stored(static_cast<uint32_t>(length));
}

// Each waiter of a download that is being committed reads the image once the commit
// (queued before it) has put it in place; its hit was counted when it joined.
void read_after_commit(staticimagediskcache *cache, DiskEntry *entry) noexcept {
  while (auto *waiter = static_cast<cachewaiter *>(Nqueue_pop(entry->waiters))) {
    std::unique_ptr<DiskJob> job(new (std::nothrow) DiskJob);
    bool handed = false;
    if (job) {
      try {
        job->url = httprequest_geturl(waiter->request);
        std::memcpy(job->name, entry->key, kNameSize);
        job->serial = entry->serial;
        job->expected = entry->size;
        job->request = waiter->request;
        job->done = waiter->done;
        job->context = waiter->context;
        job->counted = true;
        handed = cache->hand_over(job.get());
      } catch (...) {
      }
    }
    if (handed)
      (void)job.release();
    else if (waiter->done)
      waiter->done(waiter->request, 1, waiter->context);  // looked up again later
    cachewaiter_release(waiter);
  }
}

// The disk thread makes the download durable and renames it; false when it cannot take it.
bool commit_later(staticimagediskcache *cache, DiskEntry *entry, int fd) noexcept {
  if (!cache->threaded()) return false;
  std::unique_ptr<DiskJob> job(new (std::nothrow) DiskJob);
  if (!job) return false;
  job->kind = DiskJob::kCommit;
  std::memcpy(job->name, entry->key, kNameSize);
  job->serial = entry->serial;
  job->expected = entry->size;
  job->fd = fd;
  if (!cache->hand_over(job.get())) {
    job->fd = -1;
    return false;
  }
  (void)job.release();
  if (cache->downloads > 0) cache->downloads--;
  entry->committing = true;
  entry->downloader = nullptr;
  read_after_commit(cache, entry);
  return true;
}

void complete(staticimagediskcache *cache, DiskEntry *entry, httprequest *request) noexcept {
  int fd = entry->fd;
  entry->fd = -1;
  // No bytes, no image: an empty body is not stored.
  if (fd < 0) return cache->fail_download(entry);
  if (commit_later(cache, entry, fd)) return;
  // Without the disk thread, the same steps here.
  bool sealed = disk_seal(fd, entry->size);
  if (::close(fd) != 0 || !sealed) return cache->fail_download(entry);
  if (::rename(cache->tmp_path(entry->key), cache->cache_path(entry->key)) != 0) return cache->fail_download(entry);
  entry->tmpFile = false;
  // Only waiters need the bytes: the downloading request holds its own body.
  cachedata *data = nullptr;
  if (Nqueue_size(entry->waiters) > 0) {
    LoadedFile file = disk_load(cache->cache_path(entry->key), entry->size);
    file.close();
    data = file.data;
    if (data) httprequest_setcacheresponsedata(request, data);
  }
  // Without data the waiters go back to the pool; the entry stays stored.
  end_download(cache, entry, data);
  if (data) nobject_release(data);
}

}  // namespace

void disk_notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) noexcept {
  staticimagediskcache *cache = owner_of(self);
  if (!request || !cache) return;
  if (cache->next && cache->next->notify) cache->next->notify(cache->next, request, event, bytes, length);
  cache->prepare();
  // A cancelled request that the disk thread answered never comes back for the answer.
  if (event == CACHER_EVENT_CANCELLED) disk_free_job(cache->take_ready(request));
  const char *url = httprequest_geturl(request);
  char name[kNameSize];
  if (!cache->active || httprequest_getMethod(request) != HTTPREQUEST_METHOD_GET ||
      (httprequest_getcachehints(request) & CACHEHINT_NO_STORE) || !url || !cache->name_of(url, name))
    return;

  auto *entry = static_cast<DiskEntry *>(cache->index.find(name));
  if (!entry) {
    if (event == CACHER_EVENT_NETWORK) begin_download(cache, name, request, httprequest_getcachehints(request));
  } else if (entry->downloader == request) {
    switch (event) {
      case CACHER_EVENT_BYTES:
        append(cache, entry, bytes, length);
        break;
      case CACHER_EVENT_DONE: {
        int32_t code = httprequest_getcode(request);
        if (code >= 200 && code <= 299) {
          complete(cache, entry, request);
        } else {
          cache->index.stats.word[IMAGECACHE_STAT_FAILED]++;
          cache->fail_download(entry);
        }
        break;
      }
      case CACHER_EVENT_CANCELLED:
        cache->index.stats.word[IMAGECACHE_STAT_CANCELLED]++;
        cache->fail_download(entry);
        break;
      default:  // the second event 0, when the transfer starts
        break;
    }
  }
  cache->index.trim();
  // Body chunks only grow a download that a crash would leave in tmp: the size file
  // follows what is stored, once per change.
  if (event != CACHER_EVENT_BYTES) cache->write_size_file_if_changed();
  cache->index.refresh_counts();
}

}  // namespace glinto::imagecache

void staticimagediskcache::fail_download(glinto::imagecache::DiskEntry *entry) noexcept {
  discard(entry);
  glinto::imagecache::end_download(this, entry, nullptr);
}
