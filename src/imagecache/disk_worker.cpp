// The disk thread: every read of a stored image and every commit of a finished download
// happens here, so that the thread driving the photo pool never waits on the disk.
//
// A lookup handed over here is answered with retry: the pool offers the request again,
// and the driving thread finds the file's bytes ready and does the index's bookkeeping
// itself, so that the index keeps to one thread. Commits run in order with the reads
// queued behind them, so a read of a just-downloaded image finds it in cache/.
#include <glinto/support/memory.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

namespace {

void read_file(staticimagediskcache *cache, DiskJob *job, char (&path)[PATH_MAX]) noexcept {
  LoadedFile file = disk_load(staticimagediskcache::join(path, cache->cacheDir, job->name), job->expected);
  if (file.foreign) {
    // A link, a FIFO, a directory, another user's file: never read, and moved out of the
    // way so that a download can take the name.
    (void)cache->set_aside(path);
  }
  // Provably not the image that was stored, whether or not the index knows it.
  if (file.damaged) (void)::unlink(path);
  if (file) {
    struct stat st;
    if (job->mode != 0 && ::fstat(file.fd, &st) == 0 && (st.st_mode & 07777) != job->mode)
      (void)::fchmod(file.fd, job->mode);
    if (job->touchTime) (void)::futimens(file.fd, nullptr);
  }
  file.close();
  job->data = file.data;
  job->ok = file.data != nullptr;
}

void commit(staticimagediskcache *cache, DiskJob *job, char (&from)[PATH_MAX], char (&to)[PATH_MAX]) noexcept {
  int fd = job->fd;
  job->fd = -1;
  // Whole or absent after a power loss: the bytes are on the disk before the name is.
  bool sealed = disk_seal(fd, static_cast<uint32_t>(job->expected));
  job->ok = ::close(fd) == 0 && sealed &&
            ::rename(staticimagediskcache::join(from, cache->tmpDir, job->name),
                     staticimagediskcache::join(to, cache->cacheDir, job->name)) == 0;
}

}  // namespace

void disk_free_job(DiskJob *job) noexcept {
  if (!job) return;
  std::unique_ptr<DiskJob> owned(job);
  if (job->fd >= 0) ::close(job->fd);
  if (job->data) nobject_release(job->data);
}

void disk_run_worker(staticimagediskcache *cache) noexcept {
  char pathA[PATH_MAX], pathB[PATH_MAX];
  for (;;) {
    DiskJob *job = nullptr;
    {
      glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
      if (!lock.acquire()) return;
      for (;;) {
        job = cache->jobsHead;
        if (job) break;
        cache->working = false;
        cache->quiet.notify_all();
        if (cache->stop) return;
        cache->work.wait(lock);
      }
      cache->jobsHead = job->next;
      if (!cache->jobsHead) cache->jobsTail = nullptr;
      job->next = nullptr;
      cache->working = true;
      // At release, lookups are dropped; commits still finish, so that a download that
      // completed is not lost.
      if (cache->stop && job->kind == DiskJob::kRead) {
        disk_free_job(job);
        continue;
      }
    }
    if (job->kind == DiskJob::kCommit) {
      commit(cache, job, pathA, pathB);
      glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
      if (!lock.acquire()) {
        // The entry stays committing: never evicted, and its file stays in tmp/ for the
        // next start-up to set aside.
        disk_free_job(job);
        continue;
      }
      job->next = cache->committed;
      cache->committed = job;
      cache->committedCount.fetch_add(1, std::memory_order_release);
      continue;
    }
    read_file(cache, job, pathA);
    httprequest *request = job->request;
    cacher_done_fn done = job->done;
    void *context = job->context;
    bool kept = false;
    {
      glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
      if (lock.acquire()) {
        try {
          kept = cache->ready.emplace(request, job).second;
        } catch (...) {
        }
        if (kept) cache->readyCount.fetch_add(1, std::memory_order_relaxed);
      }
    }
    if (!kept) {
      // No room for the answer: the request goes to the network as after a miss.
      disk_free_job(job);
      done(request, 0, context);
    } else {
      done(request, 1, context);
    }
    cache->lookupsOut.fetch_sub(1, std::memory_order_release);
  }
}

}  // namespace glinto::imagecache

using namespace glinto::imagecache;

bool staticimagediskcache::hand_over(DiskJob *job) noexcept {
  if (!worker.joinable()) return false;
  glinto::MutexLock lock(mutex, glinto::defer_lock);
  if (!lock.acquire()) return false;
  if (job->kind == DiskJob::kRead) lookupsOut.fetch_add(1, std::memory_order_relaxed);
  job->made = stamp_now();
  if (jobsTail)
    jobsTail->next = job;
  else
    jobsHead = job;
  jobsTail = job;
  // A busy disk thread takes the job without being woken.
  if (!working) {
    working = true;
    work.notify_one();
  }
  return true;
}

DiskJob *staticimagediskcache::take_ready(httprequest *request) noexcept {
  if (readyCount.load(std::memory_order_relaxed) == 0) return nullptr;
  glinto::MutexLock lock(mutex, glinto::defer_lock);
  if (!lock.acquire()) return nullptr;
  auto found = ready.find(request);
  if (found == ready.end()) return nullptr;
  DiskJob *job = found->second;
  ready.erase(found);
  readyCount.fetch_sub(1, std::memory_order_relaxed);
  return job;
}

void staticimagediskcache::stop_worker() noexcept {
  if (!worker.joinable()) return;
  {
    glinto::MutexLock lock(mutex, glinto::defer_lock);
    (void)lock.acquire();
    stop = true;
  }
  work.notify_all();
  worker.join();
}

namespace glinto::imagecache {

void disk_settle(staticimagediskcache *cache) noexcept {
  if (!cache || !cache->worker.joinable()) return;
  glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
  if (!lock.acquire()) return;
  cache->quiet.wait(lock, [cache]() NO_THREAD_SAFETY_ANALYSIS { return !cache->jobsHead && !cache->working; });
}

}  // namespace glinto::imagecache
