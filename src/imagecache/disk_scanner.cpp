// The start-up scanner: rebuilds the index of cache/ off the driving thread, which merges
// it at its next lookup or event.
#include <glinto/support/memory.h>

#include <cstring>
#include <memory>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

namespace {

void free_list(cacheorderedlist &list) noexcept {
  while (cacheorderednode *node = list.head) {
    cacheorderedlist_remove(&list, node);
    disk_destroy_entry(static_cast<DiskEntry *>(CacheEntry::of(node)));
  }
}

bool is_dot(const char *name) noexcept {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

void disk_run_scanner(staticimagediskcache *cache) noexcept {
  bool backoff = !disk_lower_priority() || cache->hooks.backoff.has_value();
  DIR *dir = ::opendir(cache->cacheDir.c_str());
  if (!dir) return;
  cacheorderedlist listA{}, listB{};
  bool stopped = false;
  while (dirent *item = ::readdir(dir)) {
    if (is_dot(item->d_name)) continue;
    if (!cache->proceed(backoff)) {
      stopped = true;
      break;
    }
    struct stat st;
    if (::fstatat(::dirfd(dir), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      // Nothing the cache stored: out of the way of the download that may want the name.
      char path[PATH_MAX];
      (void)cache->set_aside(staticimagediskcache::join(path, cache->cacheDir, item->d_name));
      continue;
    }
    if (st.st_size >= kDiskFileLimit) continue;
    std::unique_ptr<DiskEntry> entry(new (std::nothrow) DiskEntry);
    if (!entry || !(entry->key = Nmem_strdup(item->d_name))) {
      disk_destroy_entry(entry.release());
      continue;
    }
    entry->size = static_cast<uint32_t>(st.st_size);
    // Whole seconds of the modification time: the order of the files' recency, with no
    // wrap-around before 2106.
    entry->node.stamp = static_cast<uint32_t>(st.st_mtim.tv_sec);
    entry->hints = (st.st_mode & S_IXGRP) ? CACHEHINT_EVICT_FIRST : 0;
    cacheorderedlist *list = entry->hints ? &listB : &listA;
    cacheorderedlist_insertmru(list, &entry.release()->node);
  }
  ::closedir(dir);
  if (stopped) {
    free_list(listA);
    free_list(listB);
    return;
  }
  cacheorderedlist_sort(&listA);
  cacheorderedlist_sort(&listB);
  glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
  // Refused the hand-over, the scan is lost: the files stay on disk, unindexed, as after
  // a scan stopped early.
  if (!lock.acquire()) {
    free_list(listA);
    free_list(listB);
    return;
  }
  cache->scannedA = listA;
  cache->scannedB = listB;
  cache->scanDone = true;
}

}  // namespace glinto::imagecache

using namespace glinto::imagecache;

void staticimagediskcache::merge_scan() noexcept {
  cacheorderedlist scanned[2];
  bool taken = false;
  {
    // A refused lock counts as a scan not yet done: the next lookup or event tries again.
    glinto::MutexLock lock(mutex, glinto::defer_lock);
    if (lock.acquire() && scanDone) {
      scanDone = false;
      scanned[0] = scannedA;
      scanned[1] = scannedB;
      scannedA = {};
      scannedB = {};
      taken = true;
    }
  }
  if (!taken) return;
  if (scanner.joinable()) scanner.join();
  cacheorderedlist *targets[2] = {&index.listA, &index.listB};
  for (int i = 0; i < 2; i++) {
    // Newest first, each at the head: the scanned files rank older than everything used
    // since start-up, in their own order.
    while (cacheorderednode *node = scanned[i].tail) {
      cacheorderedlist_remove(&scanned[i], node);
      auto *entry = static_cast<DiskEntry *>(CacheEntry::of(node));
      // A file adopted or downloaded meanwhile is indexed already.
      if (index.find(entry->key) || !index.insert(entry)) {
        disk_destroy_entry(entry);
        continue;
      }
      entry->serial = ++serials;
      cacheorderedlist_insertlru(targets[i], node);
      index.stats.word[IMAGECACHE_STAT_STORED]++;
      index.add_stored(entry->size);
    }
  }
  index.refresh_counts();
  merged = true;
}
