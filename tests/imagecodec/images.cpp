/*
 * Builds test images as strings of encoded bytes, by sampling a function at each pixel and passing
 * the samples to an encoder. JPEGs take two routes: a PPM handed to the cjpeg program through a
 * temporary directory, or CMYK samples given straight to TurboJPEG. Both return an empty string on
 * failure, so callers check for that before decoding. PNG rows are packed in png and written by
 * write_png, where a libpng error comes back by longjmp and leaves png as an exception. The last
 * two functions edit finished bytes, to repair a chunk's checksum or to damage a file.
 */
#include "imagecodec/images.h"

#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "common/tempdir.h"

namespace imagecodec_test {

// The halves round down, so an odd middle column or row belongs to the right or bottom: at width
// 13, columns 0 to 5 are left and 6 to 12 right.
Pixel quadrant(int x, int y, int width, int height) {
  const bool right = x >= width / 2, bottom = y >= height / 2;
  return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

std::string ppm(int width, int height, const PixelFn &fn) {
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  const size_t header = out.size();
  // The cast comes first so that the whole product is computed in size_t.
  out.resize(header + static_cast<size_t>(width) * height * 3);
  char *p = out.data() + header;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      const Pixel c = fn(x, y);
      *p++ = static_cast<char>(c >> 16);
      *p++ = static_cast<char>(c >> 8);
      *p++ = static_cast<char>(c);
    }
  return out;
}

std::string cjpeg(const std::string &ppmBytes, const std::vector<std::string> &options) {
  glinto::test::TempDir dir("imagecodec");
  if (!dir.ok() || !dir.write("in.ppm", ppmBytes)) return {};
  std::string command = "cjpeg";
  // The quotes keep each option a single word for the shell.
  for (const std::string &o : options) command += " '" + o + "'";
  command += " -outfile '" + dir.file("out.jpg") + "' '" + dir.file("in.ppm") + "'";
  if (std::system(command.c_str()) != 0) return {};
  return dir.read("out.jpg");
}

// Each value holds C in its top byte, then M, Y and K in the lowest. They are stored as given, so
// the caller supplies samples that are already inverted.
std::string cmyk_jpeg(int width, int height, const std::function<uint32_t(int x, int y)> &cmyk) {
  std::vector<unsigned char> samples(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      const uint32_t v = cmyk(x, y);
      unsigned char *p = &samples[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<unsigned char>(v >> 24);
      p[1] = static_cast<unsigned char>(v >> 16);
      p[2] = static_cast<unsigned char>(v >> 8);
      p[3] = static_cast<unsigned char>(v);
    }
  tjhandle handle = tjInitCompress();
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  std::string out;
  // A pitch of 0 means the rows are packed without padding. The null jpeg pointer makes TurboJPEG
  // allocate the output, which is why tjFree releases it. 4:4:4 keeps colour at full resolution,
  // so the quarters do not bleed into each other.
  if (handle && tjCompress2(handle, samples.data(), width, 0, height, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 95, 0) == 0)
    out.assign(reinterpret_cast<char *>(jpeg), size);
  tjFree(jpeg);
  if (handle) tjDestroy(handle);
  return out;
}

namespace {

// Plain data for the setjmp function below: libpng may leave it by longjmp.
struct PngWrite {
  // These pointers borrow from the locals of png, which outlive the write. A null palette or key
  // means that the image has none.
  png_structp png = nullptr;
  png_infop info = nullptr;
  const PngSpec *spec = nullptr;
  png_bytepp rows = nullptr;
  png_colorp palette = nullptr;
  png_color_16p key = nullptr;
  std::string *out = nullptr;
};

// libpng does not allow an error handler to return, so this jumps back to the setjmp in write_png.
[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}
void append(png_structp png, png_bytep bytes, size_t length) {
  static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<char *>(bytes), length);
}
void flush(png_structp) {}

int write_png(PngWrite *w) {
  // Must come before the libpng calls below, since an error in one of them lands here and turns
  // into -1.
  if (setjmp(png_jmpbuf(w->png))) return -1;
  const PngSpec &s = *w->spec;
  png_set_write_fn(w->png, w->out, append, flush);
  // Raises libpng's default limit of a million pixels a side.
  png_set_user_limits(w->png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_IHDR(w->png, w->info, s.width, s.height, s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (w->palette) png_set_PLTE(w->png, w->info, w->palette, static_cast<int>(s.palette.size()));
  if (!s.alphas.empty() || w->key)
    png_set_tRNS(w->png, w->info, s.alphas.empty() ? nullptr : const_cast<png_bytep>(s.alphas.data()),
                 static_cast<int>(s.alphas.size()), w->key);
  png_write_info(w->png, w->info);
  if (s.bitDepth == 16) png_set_swap(w->png);  // our samples are native uint16
  // Runs all the Adam7 passes itself when the image is interlaced, so the rows are the same either
  // way.
  png_write_image(w->png, w->rows);
  png_write_end(w->png, nullptr);
  return 0;
}

int channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    // Gray and palette images both have one sample a pixel.
    default:
      return 1;
  }
}

}  // namespace

std::string png(const PngSpec &spec) {
  // Rows packed at the image's bit depth: sub-byte samples first in the high bits.
  const int perPixel = channels(spec.colorType);
  // Rounds up to whole bytes: 13 gray pixels of 1 bit need (13 + 7) / 8 = 2 bytes.
  const size_t rowBytes = (static_cast<size_t>(spec.width) * perPixel * spec.bitDepth + 7) / 8;
  // The rows start zeroed, which the OR for sub-byte samples relies on.
  std::vector<std::vector<png_byte>> rows(spec.height, std::vector<png_byte>(rowBytes));
  for (int y = 0; y < spec.height; y++) {
    size_t bit = 0;
    for (int x = 0; x < spec.width; x++)
      for (uint16_t v : spec.sample(x, y)) {
        if (spec.bitDepth == 16) {
          std::memcpy(&rows[y][bit / 8], &v, 2);
        } else if (spec.bitDepth == 8) {
          rows[y][bit / 8] = static_cast<png_byte>(v);
        } else {
          // At depth 2 the second sample has bit = 2 and is shifted by 8 - 2 - 2 = 4, into bits 5
          // and 4. A sample must fit the depth, or it would spill into its neighbour.
          rows[y][bit / 8] |= static_cast<png_byte>(v << (8 - spec.bitDepth - bit % 8));
        }
        bit += spec.bitDepth;
      }
  }
  std::vector<png_bytep> pointers;
  for (auto &row : rows) pointers.push_back(row.data());
  std::vector<png_color> palette;
  for (uint32_t c : spec.palette)
    palette.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  png_color_16 key{};
  if (!spec.key.empty()) {
    if (spec.key.size() == 1)
      key.gray = spec.key[0];
    else
      key.red = spec.key[0], key.green = spec.key[1], key.blue = spec.key[2];
  }

  std::string out;
  PngWrite w;
  w.spec = &spec;
  w.rows = pointers.data();
  w.palette = palette.empty() ? nullptr : palette.data();
  w.key = spec.key.empty() ? nullptr : &key;
  w.out = &out;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  w.info = w.png ? png_create_info_struct(w.png) : nullptr;
  const int status = w.info ? write_png(&w) : -1;
  // Runs before the throw, so both structs are freed on failure too; null pointers are accepted.
  png_destroy_write_struct(&w.png, &w.info);
  if (status != 0) throw std::runtime_error("libpng could not write the test image");
  return out;
}

// The CRC covers the chunk's type and data but not its length. For an IHDR at offset 8 the length
// is 13, so 17 bytes from 12 are summed and the result goes to bytes 29 to 32, high byte first.
void fix_png_crc(std::string &bytes, size_t offset) {
  auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint32_t length = uint32_t{at(offset)} << 24 | at(offset + 1) << 16 | at(offset + 2) << 8 | at(offset + 3);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.data() + offset + 4), length + 4);
  for (int i = 0; i < 4; i++) bytes[offset + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

// Stops at the end of short input: 10 bytes with a count of 16 have only the last 5 inverted.
std::string flipped(std::string bytes, size_t count) {
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + count && i < bytes.size(); i++) bytes[i] = ~bytes[i];
  return bytes;
}

}  // namespace imagecodec_test
