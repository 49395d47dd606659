// Bodies that must give no image: not images, damaged or cut short, sizes out of range.
// None may crash or leak (the ASan build runs these too).
#include <gtest/gtest.h>
#include <png.h>

#include "imagecodec/decode_support.h"
#include "imagecodec/images.h"

namespace {

using namespace imagecodec_test;
using glinto::imagecodec::Resize;
using glinto::imagecodec::Status;

// Detailed enough that the middle of the file is entropy-coded or compressed data.
Pixel texture(int x, int y) {
  // The terms are not masked, so large ones spill into the channel above: at (159, 119) the last
  // term is 516, or 0x204, which leaves 0x04 in blue and ORs 2 into green. Spill from red lands in
  // alpha, which is already 0xFF, so each pixel stays opaque.
  return 0xFF000000u | uint32_t(x * 7 ^ y * 13) << 16 | uint32_t(x * y) << 8 | uint32_t(x + y * 3);
}

// The static runs cjpeg once for the whole process, and returning a copy lets callers edit the
// bytes freely. A failed run is kept too, as an empty string.
std::string sample_jpeg() {
  static const std::string jpeg = cjpeg(ppm(160, 120, texture), {"-quality", "90"});
  return jpeg;
}

std::string sample_png() {
  PngSpec s;
  s.width = 160;
  s.height = 120;
  s.colorType = PNG_COLOR_TYPE_RGB;
  s.sample = [](int x, int y) {
    const Pixel p = texture(x, y);
    // The order must be red, green, blue, as the RGB colour type expects; alpha is dropped.
    return std::vector<uint16_t>{uint16_t(p >> 16 & 0xFF), uint16_t(p >> 8 & 0xFF), uint16_t(p & 0xFF)};
  };
  return png(s);
}

// The JPEG with its frame header claiming another size.
std::string jpeg_sized(int width, int height) {
  std::string bytes = sample_jpeg();
  // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow, so the
  // height starts 5 bytes after the marker and the width 7, both high byte first: 65000 is stored
  // as FD E8.
  const size_t sof = bytes.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width);
  return bytes;
}

// The PNG with its IHDR claiming another size, its CRC made right again.
std::string png_sized(uint32_t width, uint32_t height) {
  std::string bytes = sample_png();
  // The 8-byte signature and IHDR's length and type come first, which puts the width at byte 16
  // and the height at byte 20, both big-endian.
  for (int i = 0; i < 4; i++) {
    bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // IHDR starts at byte 8. With a stale CRC the file could be refused for its checksum, and the
  // size would go untested.
  fix_png_crc(bytes, 8);
  return bytes;
}

TEST(ImageCodecFailures, GiveNoImage) {
  const std::string jpeg = sample_jpeg(), png = sample_png();
  // cjpeg gives an empty string when it fails, and the cases cut from the JPEG would then mean
  // nothing.
  ASSERT_FALSE(jpeg.empty());
  // The intact files must decode, so that the failures below come from the damage or the request.
  ASSERT_EQ(decode(jpeg).status, Status::ok);
  ASSERT_EQ(decode(png).status, Status::ok);
  // The cut of 12 bytes removes exactly the PNG's IEND chunk: length, type and CRC, with no data.
  // The PNG claiming 160 x 240 holds data for only 120 rows, so its header is valid and the fault
  // appears while reading.
  struct Case {
    const char *name;
    std::string bytes;
    Resize resize;
    Status status;
  } cases[] = {
      {"empty", "", {}, Status::not_image},
      {"JSON", R"({"stat":"fail","code":1,"message":"Photo not found"})", {}, Status::not_image},
      {"a JPEG signature alone", "\xFF\xD8\xFF", {}, Status::damaged},
      {"a PNG signature alone", png.substr(0, 8), {}, Status::damaged},
      {"half a JPEG", jpeg.substr(0, jpeg.size() / 2), {}, Status::damaged},
      {"half a PNG", png.substr(0, png.size() / 2), {}, Status::damaged},
      {"a JPEG without its last bytes", jpeg.substr(0, jpeg.size() - 20), {}, Status::damaged},
      {"a PNG without its end chunk", png.substr(0, png.size() - 12), {}, Status::damaged},
      {"a JPEG with flipped bytes", flipped(jpeg, 16), {}, Status::damaged},
      {"a PNG with flipped bytes", flipped(png, 16), {}, Status::damaged},
      {"a JPEG of height 0", jpeg_sized(160, 0), {}, Status::damaged},
      {"a PNG of width 0", png_sized(0, 120), {}, Status::bad_size},
      {"a JPEG of 65000 x 65000", jpeg_sized(65000, 65000), {1024, 1024, 0}, Status::too_large},
      {"a PNG of 100000 x 100000", png_sized(100000, 100000), {}, Status::too_large},
      {"a PNG wider than libpng allows", png_sized(0x7FFFFFFF, 1), {}, Status::too_large},
      {"a PNG whose rows run out", png_sized(160, 240), {}, Status::damaged},
      {"an exact size of 20000 x 20000", jpeg, {20000, 20000, 1}, Status::bad_size},
      {"a negative width", png, {-1, 10, 0}, Status::bad_size},
      {"an unknown mode", png, {10, 10, 7}, Status::bad_size},
      {"more than 64 MiB", jpeg + std::string(size_t{64} << 20, '\0'), {}, Status::too_large},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto r = decode(c.bytes, c.resize);
    EXPECT_EQ(r.status, c.status) << status_name(r.status);
    // Damage found halfway must not leave a partly filled image behind.
    EXPECT_FALSE(r.image.pixels);
  }
}

}  // namespace
