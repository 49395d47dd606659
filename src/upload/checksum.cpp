// The content checksum by which the service recognises a photo it already has. For a
// JPEG only the entropy-coded data counts, so that edited EXIF, comments or other
// metadata segments leave it unchanged; every other file is digested whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "support/channel.h"
#include "upload/upload_common.h"

namespace glinto::upload {
namespace {

constexpr int32_t kFetchSize = 65536;
constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

// A source that declared a length and ended before it did not deliver what it holds:
// descriptor channels report read errors as an early end.
bool ended_early(const Nchannel *channel) noexcept {
  return channel->length >= 0 && channel->position < channel->length;
}

bool read_exact(Nchannel *channel, uint8_t *bytes, int32_t count) noexcept {
  return NchannelRead(channel, bytes, count) == count;
}

// Every byte after the two already digested.
bool digest_rest(Nchannel *channel, Ndigest *digest) noexcept {
  for (;;) {
    int32_t count = 0;
    const void *piece = NchannelFetch(channel, kFetchSize, &count);
    if (!piece || count <= 0) break;
    if (Ndigest_update(digest, piece, count) != 0) return false;
  }
  return !ended_early(channel);
}

// Walks the segments that precede the first scan and consumes its header. Markers
// without a length (restart markers, TEM) are passed over; a second start of image or
// an end of image before any scan means this is no image to checksum.
bool skip_to_scan_data(Nchannel *channel) noexcept {
  uint8_t marker[2];
  if (!read_exact(channel, marker, 2)) return false;
  for (;;) {
    if (marker[0] != kMarkerStart) return false;
    uint8_t code = marker[1];
    if (code == kEndOfImage || code == kStartOfImage) return false;
    bool standalone = (code >= 0xD0 && code <= 0xD7) || code == 0x01;
    if (!standalone) {
      uint8_t size[2];
      if (!read_exact(channel, size, 2)) return false;
      int32_t length = (size[0] << 8) | size[1];  // counts its own two bytes
      if (length < 2) return false;
      if (length > 2 && NchannelSkip(channel, length - 2) != length - 2) return false;
      if (code == kStartOfScan) return true;
    }
    if (!read_exact(channel, marker, 2)) return false;
  }
}

// Digests the scan data up to, not including, the first 0xFF 0xD9. A 0xFF that ends a
// piece is held back until the next piece shows whether it starts the end marker.
bool digest_scan_data(Nchannel *channel, Ndigest *digest) noexcept {
  static constexpr uint8_t kHeldBack = kMarkerStart;
  bool holding = false;
  for (;;) {
    int32_t count = 0;
    const auto *piece = static_cast<const uint8_t *>(NchannelFetch(channel, kFetchSize, &count));
    if (!piece || count <= 0) return false;  // no end of image
    if (holding) {
      if (piece[0] == kEndOfImage) return true;
      if (Ndigest_update(digest, &kHeldBack, 1) != 0) return false;
      holding = false;
    }
    const uint8_t *end = piece + count;
    const uint8_t *from = piece;
    for (;;) {
      const auto *mark = static_cast<const uint8_t *>(std::memchr(from, kMarkerStart, static_cast<size_t>(end - from)));
      if (!mark) {
        if (Ndigest_update(digest, piece, count) != 0) return false;
        break;
      }
      if (mark + 1 == end) {
        if (mark > piece && Ndigest_update(digest, piece, static_cast<int32_t>(mark - piece)) != 0) return false;
        holding = true;
        break;
      }
      if (mark[1] == kEndOfImage) {
        return mark == piece || Ndigest_update(digest, piece, static_cast<int32_t>(mark - piece)) == 0;
      }
      from = mark + 1;
    }
  }
}

int32_t channel_checksum(Nchannel *channel, Ndigest *digest) noexcept {
  if (!channel || !digest) return 0;
  uint8_t head[2];
  if (!read_exact(channel, head, 2)) return 0;
  if (head[0] != kMarkerStart || head[1] != kStartOfImage) {
    if (Ndigest_update(digest, head, 2) != 0 || !digest_rest(channel, digest)) return 0;
  } else if (!skip_to_scan_data(channel) || !digest_scan_data(channel, digest)) {
    return 0;
  }
  return Ndigest_final(digest) == 0 ? 1 : 0;
}

}  // namespace
}  // namespace glinto::upload

extern "C" {

GLINTO_API int32_t glintoUploadComputeChannelChecksum(Nchannel *channel, Ndigest *digest) noexcept {
  return glinto::upload::channel_checksum(channel, digest);
}

GLINTO_API int32_t glintoUploadComputeFileChecksum(const char *path, Ndigest *digest) noexcept {
  if (!path || !digest) return 0;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  Nchannel *channel = NchannelInitFd(fd, 0);
  if (!channel) {
    ::close(fd);
    return 0;
  }
  NchannelSetAutoRelease(channel, 1);
  // With the file's length declared, a read error shows as a short source instead of
  // passing for the end of the file.
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) NchannelSetLength(channel, status.st_size);
  int32_t result = glinto::upload::channel_checksum(channel, digest);
  NchannelRelease(channel);
  return result;
}

}  // extern "C"
