// The disk threads: every read of a stored image and every commit of a finished download
// happens here, so that the thread driving the photo pool never waits on the disk.
//
// A lookup handed over is answered with retry: the pool offers the request again,
// and the driving thread finds the file's bytes ready and does the index's bookkeeping
// itself, so that the index keeps to one thread. Commits run in order with the reads
// queued behind them on the same lane, so a read of a just-downloaded image finds it in
// cache/; other reads run on a lane of their own.
#include <glinto/support/memory.h>

#include <cerrno>
#include <chrono>
#include <iterator>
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

void disk_run_worker(staticimagediskcache *cache, int lane) noexcept {
  char pathA[PATH_MAX], pathB[PATH_MAX];
  // Answers go out a few at a time while more reads wait: each one wakes the driving
  // thread, whose pass then takes every request that has come back.
  struct Answer {
    httprequest *request;
    cacher_done_fn done;
    void *context;
    int32_t retry;
  } batch[16];
  size_t batched = 0;
  auto firstBatched = std::chrono::steady_clock::now();
  auto answer_all = [&] {
    for (size_t i = 0; i < batched; i++) batch[i].done(batch[i].request, batch[i].retry, batch[i].context);
    cache->lookupsOut.fetch_sub(static_cast<uint32_t>(batched), std::memory_order_release);
    batched = 0;
  };
  for (;;) {
    DiskJob *job = nullptr;
    {
      glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
      if (!lock.acquire()) {
        answer_all();
        return;
      }
      std::optional<uint32_t> size;
      for (;;) {
        job = cache->jobsHead[lane];
        if (lane == kCommitLane && cache->sizeToWrite) {
          size = cache->sizeToWrite;
          cache->sizeToWrite.reset();
          job = nullptr;
          break;
        }
        if (job || batched) break;
        cache->working[lane] = false;
        cache->quiet.notify_all();
        if (cache->stop) return;
        cache->work[lane].wait(lock);
      }
      if (size) {
        lock.unlock();
        (void)cache->write_size(*size);
        continue;
      }
      if (job) {
        cache->jobsHead[lane] = job->next;
        if (!cache->jobsHead[lane]) cache->jobsTail[lane] = nullptr;
        job->next = nullptr;
        cache->working[lane] = true;
        // At release, lookups are dropped; commits still finish, so that a download that
        // completed is not lost.
        if (cache->stop && job->kind == DiskJob::kRead) {
          disk_free_job(job);
          continue;
        }
      }
    }
    if (!job) {
      answer_all();
      continue;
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
    if (batched == 0) firstBatched = std::chrono::steady_clock::now();
    batch[batched] = {job->request, job->done, job->context, 1};
    bool kept = false;
    {
      glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
      if (lock.acquire()) {
        try {
          kept = cache->ready.emplace(job->request, job).second;
        } catch (...) {
        }
        if (kept) cache->readyCount.fetch_add(1, std::memory_order_relaxed);
      }
    }
    if (!kept) {
      // No room for the answer: the request goes to the network as after a miss.
      disk_free_job(job);
      batch[batched].retry = 0;
    }
    batched++;
    if (batched == std::size(batch) || std::chrono::steady_clock::now() - firstBatched > std::chrono::microseconds(200))
      answer_all();
  }
}

}  // namespace glinto::imagecache

using namespace glinto::imagecache;

bool staticimagediskcache::hand_over(DiskJob *job) noexcept {
  if (!threaded()) return false;
  // A read counted as joining a download must follow that download's commit.
  int lane = job->kind == DiskJob::kCommit || job->counted ? kCommitLane : kReadLane;
  glinto::MutexLock lock(mutex, glinto::defer_lock);
  if (!lock.acquire()) return false;
  if (job->kind == DiskJob::kRead) lookupsOut.fetch_add(1, std::memory_order_relaxed);
  job->made = stamp_now();
  if (jobsTail[lane])
    jobsTail[lane]->next = job;
  else
    jobsHead[lane] = job;
  jobsTail[lane] = job;
  // A busy disk thread takes the job without being woken.
  if (!working[lane]) {
    working[lane] = true;
    work[lane].notify_one();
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
  {
    glinto::MutexLock lock(mutex, glinto::defer_lock);
    (void)lock.acquire();
    stop = true;
  }
  for (int lane = 0; lane < kLanes; lane++) {
    work[lane].notify_all();
    if (workers[lane].joinable()) workers[lane].join();
  }
}

namespace glinto::imagecache {

void disk_settle(staticimagediskcache *cache) noexcept {
  if (!cache || !cache->threaded()) return;
  glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
  if (!lock.acquire()) return;
  cache->quiet.wait(lock, [cache]() NO_THREAD_SAFETY_ANALYSIS {
    for (int lane = 0; lane < kLanes; lane++)
      if (cache->jobsHead[lane] || cache->working[lane]) return false;
    return !cache->sizeToWrite;
  });
}

}  // namespace glinto::imagecache
