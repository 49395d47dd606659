// The upload content checksum (JPEG entropy data, or every byte) over the channels it
// meets: a byte array, a source that delivers pieces of sizes the input chooses, the
// same with a declared length (exact, too long, cut short), and a file. Every way of
// delivering the same bytes must give the same result and digest; a source that ends
// before its declared length must fail (a JPEG's bytes after its end of image are not
// read, so only when the end of image did not come first).
#include <glinto/support/channel.h>
#include <glinto/support/digest.h>
#include <glinto/support/memory.h>
#include <glinto/upload.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_input.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

struct Result {
  int32_t ok;
  std::string hex;
  bool operator==(const Result &) const = default;
};

Result digest_of(Nchannel *channel) {
  require(channel != nullptr);
  Ndigest *digest = Ndigest_create(NDIGEST_MD5);
  Result result{glintoUploadComputeChannelChecksum(channel, digest), {}};
  if (result.ok == 1) {
    char hex[NDIGEST_MD5_HEX_SIZE];
    require(Ndigest_hex(digest, hex) == NDIGEST_MD5_HEX_SIZE);
    result.hex = hex;
  }
  Ndigest_release(digest);
  NchannelRelease(channel);
  return result;
}

Result over_bytes(std::string_view bytes) {
  void *copy = Nmem_malloc(static_cast<uint32_t>(bytes.size() + 1));
  require(copy != nullptr);
  std::memcpy(copy, bytes.data(), bytes.size());
  return digest_of(NchannelInitByteArray(copy, glinto::fuzz::length_of(bytes)));
}

// A source that hands out its bytes in pieces of 1 to 16, then reports its end.
struct Pieces {
  std::string_view bytes;
  uint8_t pattern;
  int step = 0;
};

int32_t read_piece(Nchannel *channel, void *destination, int32_t capacity) {
  auto *source = static_cast<Pieces *>(NchannelGetEngine(channel));
  if (source->bytes.empty()) return -1;
  size_t want = 1 + ((source->pattern >> (source->step++ % 5)) & 15);
  size_t n = std::min({want, source->bytes.size(), static_cast<size_t>(capacity)});
  std::memcpy(destination, source->bytes.data(), n);
  source->bytes.remove_prefix(n);
  return static_cast<int32_t>(n);
}

int32_t close_pieces(Nchannel *channel) {
  delete static_cast<Pieces *>(NchannelGetEngine(channel));
  return 0;
}

Result over_pieces(std::string_view bytes, uint8_t pattern, int64_t declared) {
  auto *source = new Pieces{bytes, pattern};
  Nchannel *channel = NchannelInitGeneric("pieces", source, read_piece, nullptr, nullptr, close_pieces);
  if (!channel) delete source;
  if (channel && declared >= 0) NchannelSetLength(channel, declared);
  return digest_of(channel);
}

Result over_file(std::string_view bytes) {
  int fd = memfd_create("checksum", MFD_CLOEXEC);
  require(fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  Ndigest *digest = Ndigest_create(NDIGEST_MD5);
  Result result{glintoUploadComputeFileChecksum(path.c_str(), digest), {}};
  if (result.ok == 1) {
    char hex[NDIGEST_MD5_HEX_SIZE];
    Ndigest_hex(digest, hex);
    result.hex = hex;
  }
  Ndigest_release(digest);
  close(fd);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view in = glinto::fuzz::as_text(data, size);
  uint8_t pattern = glinto::fuzz::take_byte(in);
  uint8_t cut = glinto::fuzz::take_byte(in);
  Result whole = over_bytes(in);
  require(whole.ok == 0 || whole.ok == 1);
  require(over_pieces(in, pattern, -1) == whole);
  require(over_pieces(in, pattern, static_cast<int64_t>(in.size())) == whole);
  // Declared longer than it is: a failure, unless a JPEG's end of image came first.
  Result longer = over_pieces(in, pattern, static_cast<int64_t>(in.size()) + 1 + cut);
  bool jpeg = in.size() >= 2 && in.substr(0, 2) == "\xFF\xD8";
  require(longer.ok == 0 || (jpeg && longer == whole));
  std::string_view prefix = in.substr(0, in.size() > cut ? in.size() - cut : 0);
  require(over_pieces(in, pattern, static_cast<int64_t>(prefix.size())) == over_bytes(prefix));
  if (pattern & 1) require(over_file(in) == whole);
  return 0;
}
