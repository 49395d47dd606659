// The image decoder's core, free of JNI: bytes in, ARGB pixels of the asked size out.
#pragma once

#include <glinto/support/channel.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace glinto::imagecodec {

// Bounds that keep a hostile body from taking the process's memory.
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;
// Any pixel buffer the decoder allocates: the decoded image and the result.
inline constexpr int64_t kMaxPixels = 100'000'000;
// A JPEG's own size, even when DCT scaling decodes far fewer pixels: a progressive
// image keeps coefficients for all of them.
inline constexpr int64_t kMaxJpegSourcePixels = 200'000'000;

enum class Status {
  ok,
  not_image,  // empty, or neither JPEG nor PNG
  damaged,    // truncated, corrupt, or rejected by the format's decoder
  bad_size,   // a zero or negative size, an unknown mode, a result over the caps
  too_large,  // input or decoded pixels over the caps
  no_memory,
  io_error,  // the channel failed
};
const char *status_name(Status status) noexcept;

enum class Format { unknown, jpeg, png };
Format sniff_format(std::span<const uint8_t> bytes) noexcept;

// How the result is sized; the meaning is documented with ImvexFormatOptions_setResize.
enum class ResizeMode : int32_t { fit = 0, exact = 1, crop = 2 };
struct Resize {
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = 0;  // a ResizeMode, kept raw so that an unknown value can be refused
};

// Unpremultiplied 0xAARRGGBB pixels, row after row without padding.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint32_t[]> pixels;

  // False when the size is over kMaxPixels or memory runs out.
  bool allocate(int32_t w, int32_t h) noexcept;
  uint32_t at(int32_t x, int32_t y) const noexcept { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t *row(int32_t y) noexcept { return pixels.get() + static_cast<size_t>(y) * width; }
  const uint32_t *row(int32_t y) const noexcept { return pixels.get() + static_cast<size_t>(y) * width; }
};

// A rectangle in floating point, for source areas that need not fall on pixel edges.
struct Area {
  double x = 0, y = 0, width = 0, height = 0;
};
struct Box {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// Where the source goes in the result.
struct Layout {
  int32_t width = 0;  // the result's size
  int32_t height = 0;
  Box placed;   // the part of the result that the image covers; the rest is transparent
  Area source;  // the part of the source shown there, in source pixels
  // The smallest decoded size that still gives every result pixel a source pixel or more.
  int32_t needWidth = 0;
  int32_t needHeight = 0;
};

// Lays a source of the given size out per resize; into a bitmap of boxWidth x boxHeight
// when those are positive (the resize's own width and height are then ignored).
Status plan_layout(int32_t sourceWidth, int32_t sourceHeight, const Resize &resize, int32_t boxWidth, int32_t boxHeight,
                   Layout *layout) noexcept;

struct Scale {
  int32_t num = 1;
  int32_t denom = 1;
};

// A decoder's output before resampling.
struct Decoded {
  Image image;
  Scale scale;  // the DCT scaling a JPEG was decoded at; 1/1 otherwise
};

// The image's own size from its header, without decoding it.
Status probe_jpeg(std::span<const uint8_t> bytes, int32_t *width, int32_t *height) noexcept;
Status probe_png(std::span<const uint8_t> bytes, int32_t *width, int32_t *height) noexcept;
// Decodes at the smallest DCT scale of 1/1, 1/2, 1/4 and 1/8 whose size is at least
// needWidth x needHeight (a 0 side sets no minimum).
Status decode_jpeg(std::span<const uint8_t> bytes, int32_t needWidth, int32_t needHeight, Decoded *out) noexcept;
Status decode_png(std::span<const uint8_t> bytes, Decoded *out) noexcept;

// Renders source's area onto destination's box: area averaging where it shrinks, bilinear
// where it grows, in premultiplied alpha. Pixels outside the box become transparent.
Status resample(const Image &source, const Area &area, Image &destination, const Box &box) noexcept;

// What a whole decode gives: the result and how it was made.
struct Result {
  Status status = Status::not_image;
  Format format = Format::unknown;
  Image image;
  int32_t sourceWidth = 0;  // the image's own size
  int32_t sourceHeight = 0;
  int32_t decodedWidth = 0;  // the size decoded before resampling
  int32_t decodedHeight = 0;
  Scale scale;
};

// Sniffs, decodes and resizes; boxWidth x boxHeight as for plan_layout.
Result decode_image(std::span<const uint8_t> bytes, const Resize &resize, int32_t boxWidth = 0,
                    int32_t boxHeight = 0) noexcept;

// A channel's remaining bytes, at most limit of them.
struct Bytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::span<const uint8_t> span() const noexcept { return {data.get(), size}; }
};
Status read_channel(Nchannel *channel, size_t limit, Bytes *out) noexcept;

}  // namespace glinto::imagecodec
