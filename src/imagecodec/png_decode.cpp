// PNG through libpng, every colour type and depth expanded to 8-bit ARGB words.
//
// libpng reports errors by longjmp. The functions that call setjmp, and every callback
// libpng may leave by longjmp, hold no object with a destructor: what they touch lives in
// a trivially destructible job that the caller owns.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>
#include <type_traits>

#include "imagecodec/codec.h"

namespace glinto::imagecodec {

namespace {

struct PngJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t *data = nullptr;
  size_t size = 0;
  size_t offset = 0;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  png_bytepp rows = nullptr;
};
static_assert(std::is_trivially_destructible_v<PngJob>);

// Owns the libpng structures of a job.
class PngReader {
 public:
  explicit PngReader(PngJob &job) noexcept : job_(job) {}
  ~PngReader() {
    if (job_.png) png_destroy_read_struct(&job_.png, &job_.info, nullptr);
  }
  PngReader(const PngReader &) = delete;
  PngReader &operator=(const PngReader &) = delete;

 private:
  PngJob &job_;
};

[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, size_t length) {
  auto *job = static_cast<PngJob *>(png_get_io_ptr(png));
  if (length > job->size - job->offset) png_error(png, "truncated");
  std::memcpy(out, job->data + job->offset, length);
  job->offset += length;
}

constexpr bool kLittle = std::endian::native == std::endian::little;

// Reads the header and sets the transforms; 0, or -1 on a libpng error.
int read_header(PngJob *job) {
  if (setjmp(png_jmpbuf(job->png))) return -1;
  png_structp png = job->png;
  png_set_read_fn(png, job, read_bytes);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // the caller's pixel cap is the limit
  png_read_info(png, job->info);
  const int depth = png_get_bit_depth(png, job->info);
  const int color = png_get_color_type(png, job->info);
  const bool alpha = (color & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, job->info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
  if (depth == 16) png_set_scale_16(png);
  if ((color & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (kLittle) png_set_bgr(png);  // B, G, R, A in memory
  if (!alpha) png_set_filler(png, 0xFF, kLittle ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  if (alpha && !kLittle) png_set_swap_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, job->info);
  job->width = png_get_image_width(png, job->info);
  job->height = png_get_image_height(png, job->info);
  job->rowBytes = png_get_rowbytes(png, job->info);
  return 0;
}

int read_rows(PngJob *job) {
  if (setjmp(png_jmpbuf(job->png))) return -1;
  png_read_image(job->png, job->rows);
  png_read_end(job->png, nullptr);
  return 0;
}

uint32_t big_endian(const uint8_t *p) noexcept {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

Status probe_png(std::span<const uint8_t> bytes, int32_t *width, int32_t *height) noexcept {
  // The signature, then IHDR must come first: its length, its type, width, height.
  if (bytes.size() < 24 || big_endian(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return Status::damaged;
  const uint32_t w = big_endian(bytes.data() + 16), h = big_endian(bytes.data() + 20);
  if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return Status::bad_size;
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return Status::ok;
}

Status decode_png(std::span<const uint8_t> bytes, Decoded *out) noexcept {
  PngJob job;
  job.data = bytes.data();
  job.size = bytes.size();
  PngReader owner(job);
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!job.png) return Status::no_memory;
  job.info = png_create_info_struct(job.png);
  if (!job.info) return Status::no_memory;
  if (read_header(&job) != 0) return Status::damaged;
  if (job.width == 0 || job.height == 0) return Status::bad_size;
  if (uint64_t{job.width} * job.height > static_cast<uint64_t>(kMaxPixels)) return Status::too_large;
  if (job.rowBytes != size_t{job.width} * 4) return Status::damaged;

  Image image;
  if (!image.allocate(static_cast<int32_t>(job.width), static_cast<int32_t>(job.height))) return Status::no_memory;
  std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[job.height]);
  if (!rows) return Status::no_memory;
  for (int32_t y = 0; y < image.height; y++) rows[y] = reinterpret_cast<png_bytep>(image.row(y));
  job.rows = rows.get();
  if (read_rows(&job) != 0) return Status::damaged;
  out->image = std::move(image);
  out->scale = {};
  return Status::ok;
}

}  // namespace glinto::imagecodec
