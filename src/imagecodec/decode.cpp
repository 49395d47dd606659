// The whole decode: sniff, read the size, lay out, decode no larger than needed, resample.
#include "imagecodec/codec.h"

namespace glinto::imagecodec {

namespace {

// The decoded image already is the result: no crop, no border, the same size.
bool fits_as_is(const Image &decoded, const Layout &layout, int32_t sourceWidth, int32_t sourceHeight) noexcept {
  // layout.source is in full-size source pixels, so it is compared with the probed size, not the
  // decoded one: a 4000 x 3000 JPEG decoded at 1/4 for a 1000 x 750 result still passes.
  return decoded.width == layout.width && decoded.height == layout.height && layout.placed.x == 0 &&
         layout.placed.y == 0 && layout.placed.width == layout.width && layout.placed.height == layout.height &&
         layout.source.x == 0 && layout.source.y == 0 && layout.source.width == sourceWidth &&
         layout.source.height == sourceHeight;
}

}  // namespace

// Fields are filled in step by step, so a failure after the probe still reports the source size;
// callers must check status before using the image.
Result decode_image(std::span<const uint8_t> bytes, const Resize &resize, int32_t boxWidth,
                    int32_t boxHeight) noexcept {
  Result result;
  result.format = sniff_format(bytes);
  if (result.format == Format::unknown) return result;
  if (bytes.size() > kMaxInputBytes) {
    result.status = Status::too_large;
    return result;
  }
  // Moves result out, so each call has to be returned at once.
  auto fail = [&result](Status status) {
    result.status = status;
    return std::move(result);
  };
  const bool jpeg = result.format == Format::jpeg;
  int32_t width = 0, height = 0;
  if (Status s = jpeg ? probe_jpeg(bytes, &width, &height) : probe_png(bytes, &width, &height); s != Status::ok)
    return fail(s);
  result.sourceWidth = width;
  result.sourceHeight = height;
  // Checked before any pixel memory is allocated. The product is 64-bit because two int32 sides
  // can overflow. JPEG has its own cap since DCT scaling may shrink it; decode_jpeg holds the
  // scaled size to kMaxPixels.
  if (int64_t{width} * height > (jpeg ? kMaxJpegSourcePixels : kMaxPixels)) return fail(Status::too_large);

  Layout layout;
  if (Status s = plan_layout(width, height, resize, boxWidth, boxHeight, &layout); s != Status::ok) return fail(s);
  Decoded decoded;
  // PNG takes no needed size: it is decoded whole and resample does the shrinking.
  Status s = jpeg ? decode_jpeg(bytes, layout.needWidth, layout.needHeight, &decoded) : decode_png(bytes, &decoded);
  if (s != Status::ok) return fail(s);
  result.decodedWidth = decoded.image.width;
  result.decodedHeight = decoded.image.height;
  result.scale = decoded.scale;

  if (fits_as_is(decoded.image, layout, width, height)) {
    result.image = std::move(decoded.image);
  } else {
    // The shown area in decoded pixels: DCT scaling rounds sides up, so scale per axis.
    const double fx = static_cast<double>(decoded.image.width) / width;
    // A side of 1001 at 1/8 decodes to 126, a factor of 126/1001, not 0.125.
    const double fy = static_cast<double>(decoded.image.height) / height;
    const Area area{layout.source.x * fx, layout.source.y * fy, layout.source.width * fx, layout.source.height * fy};
    if (!result.image.allocate(layout.width, layout.height)) return fail(Status::no_memory);
    if (Status r = resample(decoded.image, area, result.image, layout.placed); r != Status::ok) return fail(r);
  }
  result.status = Status::ok;
  return result;
}

}  // namespace glinto::imagecodec
