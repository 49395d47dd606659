// The decoder's C-style entry points: options, and the decode from a channel into a target.
#include "imagecodec/imvex.h"

#include <new>

#include "imagecodec/codec.h"
#include "imagecodec/rastel.h"
#include "support/log.h"

struct ImvexFormatOptions {
  glinto::imagecodec::Resize resize;
};

namespace {

constexpr const char *kTag = "imvex";

bool valid(const glinto::imagecodec::Resize &r) noexcept {
  return r.width >= 0 && r.height >= 0 && r.mode >= IMVEX_RESIZE_FIT && r.mode <= IMVEX_RESIZE_CROP;
}

}  // namespace

ImvexFormatOptions *ImvexFormatOptions_Create() noexcept { return new (std::nothrow) ImvexFormatOptions; }

int32_t ImvexFormatOptions_setResize(ImvexFormatOptions *options, int32_t width, int32_t height,
                                     int32_t mode) noexcept {
  if (!options) return -1;
  options->resize = {width, height, mode};
  return valid(options->resize) ? 0 : -1;
}

void ImvexFormatOptions_Release(ImvexFormatOptions *options) noexcept { delete options; }

int32_t ImvexDecode(Rastel *target, Nchannel *channel, const ImvexFormatOptions *options) noexcept {
  using namespace glinto::imagecodec;
  if (!target || !channel) return -1;
  // JNI forbids most calls while an exception is pending, and that one is the caller's.
  if (target->env->ExceptionCheck()) return -1;
  const Resize resize = options ? options->resize : Resize{};
  if (!valid(resize)) {
    glinto::log_error(kTag, "resize %d x %d mode %d refused", resize.width, resize.height, resize.mode);
    return -1;
  }
  Bytes bytes;
  if (Status s = read_channel(channel, kMaxInputBytes, &bytes); s != Status::ok) {
    glinto::log_error(kTag, "reading the image: %s", status_name(s));
    return -1;
  }
  int32_t boxWidth = 0, boxHeight = 0;
  if (!rastel_box(target, &boxWidth, &boxHeight)) {
    glinto::log_error(kTag, "the bitmap's size cannot be read");
    return -1;
  }
  Result result = decode_image(bytes.span(), resize, boxWidth, boxHeight);
  if (result.status != Status::ok) {
    glinto::log_error(kTag, "decoding %zu bytes: %s", bytes.size, status_name(result.status));
    return -1;
  }
  bytes = {};  // the encoded bytes are of no more use while Java copies the pixels
  if (!rastel_store(target, result.image)) {
    glinto::log_error(kTag, "writing a %d x %d bitmap failed", result.image.width, result.image.height);
    return -1;
  }
  return 0;
}
