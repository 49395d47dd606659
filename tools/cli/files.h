// Local files: the user's config and cache directories, "key = value" files, and
// writes that never leave a partial file under the final name.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace glinto::cli {

// $XDG_CONFIG_HOME/glinto or ~/.config/glinto; $XDG_CACHE_HOME/glinto or ~/.cache/glinto.
std::string config_dir();
std::string cache_dir();

// Creates the directory and its missing parents; new ones get the mode (0700 for private ones).
// False with errno set when it cannot be made.
bool make_dirs(const std::string &path, unsigned mode);

// Writes bytes to a temporary file beside path, with the given mode, flushes it to disk and
// renames it over path. Throws a usage failure naming the path when anything fails; the
// temporary file is removed then.
void write_file_atomically(const std::string &path, const std::string &bytes, unsigned mode);

// 0666 less the process's umask: the mode a new ordinary file gets.
unsigned public_file_mode();

// "key = value" lines; blank lines and lines starting with '#' are skipped. Each entry keeps
// its line number. Throws a usage failure for a line without '='.
struct KeyValue {
  std::string key, value;
  int line = 0;
};
std::vector<KeyValue> parse_key_values(const std::string &text, const std::string &path);
std::string format_key_values(const std::vector<std::pair<std::string, std::string>> &entries,
                              const std::string &comment);

// The whole file; false (errno set) when it cannot be read.
bool read_file(const std::string &path, std::string *bytes);

// Refuses (usage failure) a file holding secrets that other users can read, or that another
// user owns: like ssh with its keys, rather than use a secret that may have leaked.
void check_private_file(const std::string &path, int fd, const char *what);

}  // namespace glinto::cli
