// Real sources for channel tests: files in a temporary directory, pipes, byte arrays
// and a generic source that hands out a few bytes per call.
#pragma once

#include <gtest/gtest.h>

#include <glinto/support/channel.h>
#include <glinto/support/memory.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace channel_test {

// Bytes that differ from their neighbours, so a shifted or repeated piece shows.
inline std::string content(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; i++) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  return bytes;
}

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/glinto-channel-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  bool ok() const { return !path_.empty(); }
  std::string file(const std::string &name) const { return path_ + "/" + name; }
  std::string write(const std::string &name, const std::string &bytes) const {
    std::string path = file(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::string path_;
};

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool fd_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Engine of a generic source: serves `bytes` at most `chunk` bytes a call, then -1.
struct Trickle {
  std::string bytes;
  size_t at = 0;
  int32_t chunk = 7;
  int closes = 0;

  static int32_t read(Nchannel *channel, void *destination, int32_t capacity) {
    auto *self = static_cast<Trickle *>(NchannelGetEngine(channel));
    if (self->at >= self->bytes.size()) return -1;
    size_t n =
        std::min({static_cast<size_t>(capacity), static_cast<size_t>(self->chunk), self->bytes.size() - self->at});
    std::memcpy(destination, self->bytes.data() + self->at, n);
    self->at += n;
    return static_cast<int32_t>(n);
  }
  // The engine lives in the test; closing only counts.
  static int32_t close(Nchannel *channel) {
    static_cast<Trickle *>(NchannelGetEngine(channel))->closes++;
    return 0;
  }
};

enum class Kind { Bytes, Fd, Stdio, Pipe, Generic };

inline const char *name(Kind kind) {
  switch (kind) {
    case Kind::Bytes:
      return "bytes";
    case Kind::Fd:
      return "fd";
    case Kind::Stdio:
      return "stdio";
    case Kind::Pipe:
      return "pipe";
    case Kind::Generic:
      return "generic";
  }
  return "?";
}

// A readable channel of one kind over `bytes`; releases it and whatever lies under it.
class Source {
 public:
  Source(Kind kind, const std::string &bytes, const TempDir &dir) {
    switch (kind) {
      case Kind::Bytes: {
        auto *copy = static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(bytes.size())));
        std::memcpy(copy, bytes.data(), bytes.size());
        channel = NchannelInitByteArray(copy, static_cast<int32_t>(bytes.size()));
        break;
      }
      case Kind::Fd:
        channel = NchannelInitFd(::open(dir.write("source", bytes).c_str(), O_RDONLY), 0);
        break;
      case Kind::Stdio:
        channel = NchannelInitFile(std::fopen(dir.write("source", bytes).c_str(), "rb"), 0);
        break;
      case Kind::Pipe: {
        // The whole content fits in the pipe, so it is written before anyone reads.
        int ends[2];
        if (::pipe(ends) != 0) return;
        if (::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE();
        ::close(ends[1]);
        channel = NchannelInitFd(ends[0], 0);
        break;
      }
      case Kind::Generic:
        trickle.bytes = bytes;
        channel = NchannelInitGeneric("trickle", &trickle, Trickle::read, nullptr, nullptr, Trickle::close);
        break;
    }
    NchannelSetAutoRelease(channel, 1);
  }
  ~Source() { NchannelRelease(channel); }
  Source(const Source &) = delete;
  Source &operator=(const Source &) = delete;

  Nchannel *channel = nullptr;
  Trickle trickle;
};

}  // namespace channel_test
