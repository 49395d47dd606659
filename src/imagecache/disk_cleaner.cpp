// The trash cleaner: deletes whatever was set aside, depth first, at low priority.
// It never follows a symbolic link out of the trash and never touches the index.
#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

namespace {

bool is_dot(const char *name) noexcept {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct Pass {
  bool stopped = false;
  bool foundAny = false;    // the trash held something
  bool removedAny = false;  // and something of it went
};

struct Level {
  DIR *dir;
  std::string name;  // in the parent listing; empty for the trash itself
};

bool is_directory(int parent, const dirent *item) noexcept {
  if (item->d_type != DT_UNKNOWN) return item->d_type == DT_DIR;
  struct stat st;
  return ::fstatat(parent, item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// One walk over the trash, removing everything it can.
Pass empty_trash(staticimagediskcache *cache, bool backoff) noexcept {
  Pass pass;
  std::vector<Level> levels;
  int top = ::open(cache->trashDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR *dir = top >= 0 ? ::fdopendir(top) : nullptr;
  if (!dir) {
    if (top >= 0) ::close(top);
    return pass;
  }
  try {
    levels.reserve(8);
    levels.push_back({dir, {}});
  } catch (...) {
    ::closedir(dir);
    return pass;
  }
  while (!levels.empty()) {
    Level &level = levels.back();
    int fd = ::dirfd(level.dir);
    dirent *item = ::readdir(level.dir);
    if (!item) {
      // This directory is done; remove it from its parent's listing.
      std::string name = std::move(level.name);
      ::closedir(level.dir);
      levels.pop_back();
      if (!levels.empty() && ::unlinkat(::dirfd(levels.back().dir), name.c_str(), AT_REMOVEDIR) == 0)
        pass.removedAny = true;
      continue;
    }
    if (is_dot(item->d_name)) continue;
    if (levels.size() == 1) pass.foundAny = true;
    if (!cache->proceed(backoff)) {
      pass.stopped = true;
      break;
    }
    if (!is_directory(fd, item)) {
      if (::unlinkat(fd, item->d_name, 0) == 0) pass.removedAny = true;
      continue;
    }
    if (::unlinkat(fd, item->d_name, AT_REMOVEDIR) == 0) {
      pass.removedAny = true;
      continue;
    }
    if (errno != ENOTEMPTY && errno != EEXIST) continue;
    int child = ::openat(fd, item->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *childDir = child >= 0 ? ::fdopendir(child) : nullptr;
    if (!childDir) {
      if (child >= 0) ::close(child);
      continue;
    }
    try {
      levels.push_back({childDir, item->d_name});
    } catch (...) {
      ::closedir(childDir);
    }
  }
  for (Level &level : levels) ::closedir(level.dir);
  return pass;
}

}  // namespace

void disk_run_cleaner(staticimagediskcache *cache) noexcept {
  bool backoff = !disk_lower_priority() || cache->hooks.backoff.has_value();
  for (;;) {
    Pass pass = empty_trash(cache, backoff);
    // Done when the trash is empty, or when a whole walk could remove nothing (what is
    // left waits for a later start-up instead of keeping a thread busy).
    if (pass.stopped || !pass.foundAny || !pass.removedAny) return;
  }
}

}  // namespace glinto::imagecache
