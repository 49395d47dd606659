// Pixel storage, bounded by the decoder's cap.
#include "imagecodec/codec.h"

#include <new>

namespace glinto::imagecodec {

bool Image::allocate(int32_t w, int32_t h) noexcept {
  if (w <= 0 || h <= 0 || int64_t{w} * h > kMaxPixels) return false;
  // Left uninitialised: every decoder and the resampler write every pixel.
  pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
  if (!pixels) return false;
  width = w;
  height = h;
  return true;
}

const char *status_name(Status status) noexcept {
  switch (status) {
    case Status::ok:
      return "ok";
    case Status::not_image:
      return "not an image";
    case Status::damaged:
      return "damaged";
    case Status::bad_size:
      return "bad size";
    case Status::too_large:
      return "too large";
    case Status::no_memory:
      return "out of memory";
    case Status::io_error:
      return "read error";
  }
  return "?";
}

}  // namespace glinto::imagecodec
