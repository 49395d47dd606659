// A temporary directory for one test or fixture, removed with everything in it.
#pragma once

#include <string>
#include <string_view>

namespace glinto::test {

class TempDir {
 public:
  // Creates $TMPDIR/<prefix>-XXXXXX (or /tmp/...); path() is empty when that failed.
  explicit TempDir(std::string_view prefix = "glinto-test");
  ~TempDir();
  TempDir(TempDir &&other) noexcept;
  TempDir &operator=(TempDir &&other) noexcept;
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string &path() const { return path_; }
  // path()/relative, nothing created.
  std::string file(std::string_view relative) const;
  // Writes bytes to path()/relative, creating parent directories; false on failure.
  bool write(std::string_view relative, std::string_view bytes) const;
  // The whole file (empty when it cannot be read).
  std::string read(std::string_view relative) const;

 private:
  void remove();
  std::string path_;
};

// Whole-file helpers for any path.
bool write_file(const std::string &path, std::string_view bytes);
std::string read_file(const std::string &path);

}  // namespace glinto::test
