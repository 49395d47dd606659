/*
 * Works out where the user's files live, reads and writes them, and converts between "name =
 * value" text and entries. Writing goes through one path: the parent directories are made first,
 * then the bytes go to a temporary file that is renamed over the final name. The low-level helpers
 * make_dirs and read_file report failure by returning false with errno set, while the other
 * operations that can fail end in fail_usage with a message for the user. Nothing is cached
 * between calls, so each call looks at the environment or the disk afresh.
 */
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli.h"

namespace glinto::cli {

namespace {

// A relative or empty $XDG_ value is ignored, not an error, and the fallback under $HOME is used.
// With XDG_CACHE_HOME=/var/c the result is /var/c/glinto; with it unset and HOME=/home/u it is
// /home/u/.cache/glinto.
std::string home_based(const char *xdg, const char *fallback) {
  const char *base = std::getenv(xdg);
  if (base && base[0] == '/') return std::string(base) + "/glinto";
  const char *home = std::getenv("HOME");
  if (!home || !*home) fail_usage(std::string("neither $") + xdg + " nor $HOME is set");
  return std::string(home) + "/" + fallback + "/glinto";
}

// Stripping '\r' lets files with CRLF line ends parse like the others. Once a first character to
// keep is found, the search for the last one cannot fail.
std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Gives "a" for "a/b", "/" for "/a" and "." for a bare name. "/" and "." are their own parents,
// which is what ends the recursion in make_dirs.
std::string parent_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string config_dir() { return home_based("XDG_CONFIG_HOME", ".config"); }
std::string cache_dir() { return home_based("XDG_CACHE_HOME", ".cache"); }

bool make_dirs(const std::string &path, unsigned mode) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  std::string parent = parent_of(path);
  if (parent != path && !make_dirs(parent, mode)) return false;
  // EEXIST counts as success because another process may create the directory between the stat
  // above and this call.
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  return true;
}

void write_file_atomically(const std::string &path, const std::string &bytes, unsigned mode) {
  std::string dir = parent_of(path);
  if (!make_dirs(dir, 0700)) fail_usage("cannot create " + dir + ": " + std::strerror(errno));
  // The temporary file sits in the same directory so that the rename stays within one file system,
  // where it replaces the target in a single step. mkstemp overwrites the X's in place, so temp
  // then holds the real name.
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());  // created 0600: nobody else sees the bytes meanwhile
  if (fd < 0) fail_usage("cannot write " + path + ": " + std::strerror(errno));
  size_t done = 0;
  int error = 0;
  // write may take fewer bytes than asked, so the loop goes on from done until all are written; an
  // interrupted call is simply repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Mode and contents must be settled before the rename, so that the final name never shows a file
  // with the wrong mode or unflushed data. Each step runs only if the earlier ones succeeded,
  // except close, which must happen either way; the first error is the one reported.
  if (!error && ::fchmod(fd, mode) != 0) error = errno;
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    fail_usage("cannot write " + path + ": " + std::strerror(error));
  }
}

// The mask can only be read by setting it, hence the second call that puts it back. A mask of 022
// gives 0644. The subtraction is needed because fchmod, unlike open, does not apply the mask
// itself.
unsigned public_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~static_cast<unsigned>(mask);
}

// Blank and comment rows still advance the line number, so messages match what an editor shows.
// Repeated names are all kept, in file order; choosing between them is left to the caller.
std::vector<KeyValue> parse_key_values(const std::string &text, const std::string &path) {
  std::vector<KeyValue> entries;
  size_t start = 0;
  int line = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line;
    std::string row = trim(text.substr(start, end - start));
    start = end + 1;
    if (row.empty() || row[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    // Only the first '=' separates, so "token = a=b" gives the name "token" and the value "a=b".
    size_t eq = row.find('=');
    if (eq == std::string::npos) fail_usage(path + ":" + std::to_string(line) + ": expected 'name = value'");
    entries.push_back({trim(row.substr(0, eq)), trim(row.substr(eq + 1)), line});
    if (end == text.size()) break;
  }
  return entries;
}

std::string format_key_values(const std::vector<std::pair<std::string, std::string>> &entries,
                              const std::string &comment) {
  std::string out;
  if (!comment.empty()) out += "# " + comment + "\n";
  for (const auto &[key, value] : entries) {
    // One entry per line: a value with a line break would smuggle in another entry.
    if (value.find_first_of("\r\n") != std::string::npos)
      fail_usage("cannot store '" + key + "': it holds a line break");
    out += key + " = " + value + "\n";
  }
  return out;
}

bool read_file(const std::string &path, std::string *bytes) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  bool ok = !std::ferror(f);
  // fclose may change errno, and the caller needs the value left by the read.
  int saved = errno;
  std::fclose(f);
  errno = saved;
  return ok;
}

// The check is made on the open descriptor, so it concerns the very file the caller holds even if
// the path is replaced meanwhile; path serves for messages alone.
void check_private_file(const std::string &path, int fd, const char *what) {
  struct stat st;
  if (::fstat(fd, &st) != 0) fail_usage("cannot check " + path + ": " + std::strerror(errno));
  if (st.st_uid != ::getuid()) fail_usage(path + " holds " + what + " but belongs to another user; not using it");
  // Any group or other permission bit is enough to refuse: 0640 & 077 leaves 040, while 0600
  // leaves 0.
  if (st.st_mode & 077) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    fail_usage(path + " holds " + what + " but other users can read it (mode " + mode + "); run: chmod 600 " + path);
  }
}

}  // namespace glinto::cli
