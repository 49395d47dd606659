// JPEGs made by cjpeg (and CMYK ones by TurboJPEG): colours, colour spaces, DCT scaling.
#include <gtest/gtest.h>

#include "imagecodec/decode_support.h"
#include "imagecodec/images.h"

namespace {

using namespace imagecodec_test;
using glinto::imagecodec::Format;
using glinto::imagecodec::Resize;
using glinto::imagecodec::Status;

// Values for the mode, the third member of Resize.
constexpr int32_t FIT = 0, CROP = 2;

// The centre of each quarter of a width x height image.
struct Probe {
  int x, y;
};
// For 64 x 48 these are (16, 12), (48, 12), (16, 36) and (48, 36). They lie far from the edges
// between colours, where compression and scaling blur, and their order is that of the expected
// colour arrays.
std::vector<Probe> quarter_centres(int width, int height) {
  return {{width / 4, height / 4},
          {3 * width / 4, height / 4},
          {width / 4, 3 * height / 4},
          {3 * width / 4, 3 * height / 4}};
}

// Every variant encodes the same picture, so only the coding differs. In the gray one, red gives
// 0.299 x 255 = 76, or 0x4C, and green 0.587 x 255 = 150, or 0x96.
TEST(ImageCodecJpeg, VariantsGiveTheirColours) {
  // Gray JPEGs keep the luma of each quarter: 0.299 R + 0.587 G + 0.114 B.
  const uint32_t grays[] = {0xFF4C4C4C, 0xFF969696, 0xFF1D1D1D, 0xFFFFFFFF};
  const uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
  struct Variant {
    const char *name;
    std::vector<std::string> options;
    const uint32_t *expected;
  } variants[] = {
      {"baseline 4:2:0", {"-quality", "95"}, colours},
      {"progressive", {"-quality", "95", "-progressive"}, colours},
      {"4:4:4 with a restart every row", {"-quality", "95", "-sample", "1x1", "-restart", "1"}, colours},
      {"arithmetic coding", {"-quality", "95", "-arithmetic"}, colours},
      {"grayscale", {"-quality", "95", "-grayscale"}, grays},
  };
  const int width = 64, height = 48;
  const std::string source = ppm(width, height, [&](int x, int y) { return quadrant(x, y, width, height); });
  for (const Variant &v : variants) {
    SCOPED_TRACE(v.name);
    const std::string jpeg = cjpeg(source, v.options);
    ASSERT_FALSE(jpeg.empty());
    auto r = decode(jpeg);
    ASSERT_EQ(r.status, Status::ok) << status_name(r.status);
    EXPECT_EQ(r.format, Format::jpeg);
    EXPECT_EQ(r.image.width, width);
    EXPECT_EQ(r.image.height, height);
    // Without a resize or a box the decoder must not scale at all.
    EXPECT_EQ(r.scale.num, 1);
    EXPECT_EQ(r.scale.denom, 1);
    auto probes = quarter_centres(width, height);
    for (size_t i = 0; i < probes.size(); i++)
      EXPECT_TRUE(near(r.image.at(probes[i].x, probes[i].y), v.expected[i], 4)) << "quarter " << i;
  }
}

TEST(ImageCodecJpeg, CmykIsReadAsInvertedInk) {
  // Stored values are 255 minus the ink: (255, 255, 255, 255) is paper white, K = 128 half grey.
  const int width = 32, height = 32;
  // Each channel is its stored ink value times K over 255. 0xFF0000FF has no cyan, full magenta
  // and yellow and no black, which leaves red; 0xFFFFFF80 gives 255 x 128 / 255 = 128 in each
  // channel, or 0x80.
  const uint32_t cmyk[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF80};
  const uint32_t rgb[] = {kRed, kGreen, kBlue, 0xFF808080};
  // The two comparisons count as 0 or 1, giving indexes 0 to 3 in the order of quarter_centres.
  const std::string jpeg =
      cmyk_jpeg(width, height, [&](int x, int y) { return cmyk[(y >= height / 2) * 2 + (x >= width / 2)]; });
  ASSERT_FALSE(jpeg.empty());
  auto r = decode(jpeg);
  ASSERT_EQ(r.status, Status::ok) << status_name(r.status);
  auto probes = quarter_centres(width, height);
  for (size_t i = 0; i < probes.size(); i++)
    EXPECT_TRUE(near(r.image.at(probes[i].x, probes[i].y), rgb[i], 4)) << "quarter " << i;
}

TEST(ImageCodecJpeg, LargePhotoIsDecodedThroughDctScaling) {
  // 12.6 megapixels.
  const int width = 4096, height = 3072;
  const std::string jpeg =
      cjpeg(ppm(width, height, [&](int x, int y) { return quadrant(x, y, width, height); }), {"-quality", "90"});
  ASSERT_FALSE(jpeg.empty());

  // The decoded size is the source divided by denom, and the scale expected is the smallest that
  // still covers the picture shown. For 600 x 450 an eighth gives 512 x 384, which is too small,
  // so a quarter is used and 1024 x 768 is shrunk the rest of the way. The letterboxed square
  // shows 512 x 384, which an eighth matches exactly.
  struct Request {
    const char *name;
    Resize resize;
    int32_t boxWidth, boxHeight;
    int32_t width, height;  // the result
    int32_t decodedWidth, decodedHeight;
    int32_t denom;  // the scale expected, 1/denom
  } requests[] = {
      {"fit inside 1024", {1024, 1024, FIT}, 0, 0, 1024, 768, 1024, 768, 4},
      {"crop to a 256 square", {256, 256, CROP}, 0, 0, 256, 256, 512, 384, 8},
      {"a 512 square bitmap, letterboxed", {0, 0, FIT}, 512, 512, 512, 512, 512, 384, 8},
      {"a 600 x 450 bitmap, between an eighth and a quarter", {0, 0, FIT}, 600, 450, 600, 450, 1024, 768, 4},
      {"no limit", {0, 0, FIT}, 0, 0, 4096, 3072, 4096, 3072, 1},
  };
  for (const Request &q : requests) {
    SCOPED_TRACE(q.name);
    auto r = decode(jpeg, q.resize, q.boxWidth, q.boxHeight);
    ASSERT_EQ(r.status, Status::ok) << status_name(r.status);
    EXPECT_EQ(r.sourceWidth, width);
    EXPECT_EQ(r.sourceHeight, height);
    EXPECT_EQ(r.image.width, q.width);
    EXPECT_EQ(r.image.height, q.height);
    EXPECT_EQ(r.decodedWidth, q.decodedWidth);
    EXPECT_EQ(r.decodedHeight, q.decodedHeight);
    // Multiplying across accepts a fraction that is not reduced: 2/8 passes for 1/4, as 2 x 4 = 8.
    EXPECT_EQ(r.scale.num * q.denom, r.scale.denom) << r.scale.num << "/" << r.scale.denom;
    // The image's quarters, inside whatever border the bitmap leaves.
    const int top = q.boxWidth ? (q.height - q.width * 3 / 4) / 2 : 0;
    // The 512 square has a border of (512 - 384) / 2 = 64 rows above and below, leaving 384. The
    // 600 x 450 box has the photo's own 4:3 shape, so its border is 0.
    const int shown = q.height - 2 * top;
    const uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
    // The crop to a square can use these too: the colours still meet in the middle when the sides
    // are cut equally.
    auto probes = quarter_centres(q.width, shown);
    for (size_t i = 0; i < probes.size(); i++)
      EXPECT_TRUE(near(r.image.at(probes[i].x, top + probes[i].y), colours[i], 4)) << "quarter " << i;
    // Looks at the middle of each border: rows 32 and 479 for the 512 square, whose borders are
    // rows 0 to 63 and 448 to 511.
    if (top > 0) {
      EXPECT_EQ(r.image.at(q.width / 2, top / 2), 0u) << "the border is transparent";
      EXPECT_EQ(r.image.at(q.width / 2, q.height - 1 - top / 2), 0u);
    }
  }
}

}  // namespace
