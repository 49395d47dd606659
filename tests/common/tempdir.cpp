/*
 * Creates a uniquely named directory and deletes it with its contents at destruction; path_ is
 * non-empty exactly while the object owns one.
 */
#include "common/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace glinto::test {

TempDir::TempDir(std::string_view prefix) {
  const char *base = std::getenv("TMPDIR");
  std::string pattern =
      (base && *base ? std::string(base) : std::string("/tmp")) + "/" + std::string(prefix) + "-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data())) path_ = buffer.data();
}

TempDir::~TempDir() { remove(); }

// A moved-from string may keep its text, and then both objects would delete the directory.
TempDir::TempDir(TempDir &&other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempDir &TempDir::operator=(TempDir &&other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

void TempDir::remove() {
  if (path_.empty()) return;
  // The error_code overload reports failure without throwing, which matters because the destructor
  // runs this.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

std::string TempDir::file(std::string_view relative) const { return path_ + "/" + std::string(relative); }

bool TempDir::write(std::string_view relative, std::string_view bytes) const {
  // Without a directory, file("a") would be "/a", at the filesystem root.
  if (path_.empty()) return false;
  return write_file(file(relative), bytes);
}

std::string TempDir::read(std::string_view relative) const { return read_file(file(relative)); }

bool write_file(const std::string &path, std::string_view bytes) {
  std::error_code error;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may be written out only here, so a full disk can first show up in this close;
  // the stream is tested afterwards.
  out.close();
  return static_cast<bool>(out);
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace glinto::test
