// JPEG through TurboJPEG, decoded no larger than needed thanks to DCT scaling.
#include <turbojpeg.h>

#include <bit>

#include "imagecodec/codec.h"
#include "support/owned.h"

namespace glinto::imagecodec {

namespace {

using Decompressor = Owned<&tjDestroy, void>;

// 0xAARRGGBB as a native-endian word: B, G, R, A in memory on little-endian machines.
constexpr int kArgbFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

// Warnings (premature end, corrupt entropy data) stop the decode and count as damage.
constexpr int kFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

struct Header {
  int width = 0;
  int height = 0;
  int colorspace = 0;
};

Status read_header(tjhandle handle, std::span<const uint8_t> bytes, Header *header) noexcept {
  int subsampling = 0;
  if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &header->width, &header->height, &subsampling,
                          &header->colorspace) != 0)
    return Status::damaged;
  // Tables without a frame pass the header call with no size: there is no image.
  if (header->width <= 0 || header->height <= 0) return Status::damaged;
  return Status::ok;
}

// The smallest factor that keeps both sides at or above the need, among 1/1, 1/2, 1/4 and
// 1/8: the others (3/8, 5/8 ...) go through slower IDCTs, and from 5/8 up they decode
// slower than full size (see bench/imagecodec_bench.cpp).
Scale pick_scale(int width, int height, int needWidth, int needHeight) noexcept {
  int count = 0;
  tjscalingfactor *factors = tjGetScalingFactors(&count);
  Scale best;
  for (int i = 0; factors && i < count; i++) {
    const tjscalingfactor f = factors[i];
    if (f.num != 1 || f.denom < 1) continue;
    if (TJSCALED(width, f) < needWidth || TJSCALED(height, f) < needHeight) continue;
    if (int64_t{f.num} * best.denom < int64_t{best.num} * f.denom) best = {f.num, f.denom};
  }
  return best;
}

// Adobe's inverted CMYK, the kind that JPEG files carry: ink is 255 - value.
void cmyk_to_argb(Image &image) noexcept {
  auto *bytes = reinterpret_cast<uint8_t *>(image.pixels.get());
  const size_t count = static_cast<size_t>(image.width) * image.height;
  for (size_t i = 0; i < count; i++) {
    const uint8_t *p = bytes + 4 * i;
    const uint32_t k = p[3];
    const uint32_t r = (p[0] * k + 127) / 255, g = (p[1] * k + 127) / 255, b = (p[2] * k + 127) / 255;
    image.pixels[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

}  // namespace

Status probe_jpeg(std::span<const uint8_t> bytes, int32_t *width, int32_t *height) noexcept {
  Decompressor handle(tjInitDecompress());
  if (!handle) return Status::no_memory;
  Header header;
  if (Status s = read_header(handle.get(), bytes, &header); s != Status::ok) return s;
  *width = header.width;
  *height = header.height;
  return Status::ok;
}

Status decode_jpeg(std::span<const uint8_t> bytes, int32_t needWidth, int32_t needHeight, Decoded *out) noexcept {
  Decompressor handle(tjInitDecompress());
  if (!handle) return Status::no_memory;
  Header header;
  if (Status s = read_header(handle.get(), bytes, &header); s != Status::ok) return s;
  if (int64_t{header.width} * header.height > kMaxJpegSourcePixels) return Status::too_large;

  const Scale scale = pick_scale(header.width, header.height, needWidth, needHeight);
  const tjscalingfactor factor{scale.num, scale.denom};
  const int width = TJSCALED(header.width, factor);
  const int height = TJSCALED(header.height, factor);
  if (int64_t{width} * height > kMaxPixels) return Status::too_large;
  Image image;
  if (!image.allocate(width, height)) return Status::no_memory;

  // TurboJPEG converts everything but CMYK and YCCK to RGB itself.
  const bool cmyk = header.colorspace == TJCS_CMYK || header.colorspace == TJCS_YCCK;
  if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), reinterpret_cast<unsigned char *>(image.pixels.get()),
                    width, width * 4, height, cmyk ? TJPF_CMYK : kArgbFormat, kFlags) != 0)
    return Status::damaged;
  if (cmyk) cmyk_to_argb(image);
  out->image = std::move(image);
  out->scale = scale;
  return Status::ok;
}

}  // namespace glinto::imagecodec
