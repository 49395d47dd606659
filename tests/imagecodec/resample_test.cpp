// Resampling: area averages when shrinking, interpolation when growing, alpha weighed in.
#include <gtest/gtest.h>

#include <initializer_list>

#include "imagecodec/codec.h"

namespace {

using glinto::imagecodec::Area;
using glinto::imagecodec::Box;
using glinto::imagecodec::Image;
using glinto::imagecodec::resample;
using glinto::imagecodec::Status;

Image image(int32_t width, int32_t height, std::initializer_list<uint32_t> pixels) {
  Image out;
  EXPECT_TRUE(out.allocate(width, height));
  size_t i = 0;
  for (uint32_t p : pixels) out.pixels[i++] = p;
  return out;
}

Image resized(const Image &source, const Area &area, int32_t width, int32_t height, Box box = {}) {
  Image out;
  EXPECT_TRUE(out.allocate(width, height));
  if (box.width == 0) box = {0, 0, width, height};
  EXPECT_EQ(resample(source, area, out, box), Status::ok);
  return out;
}

Area whole(const Image &i) { return {0, 0, double(i.width), double(i.height)}; }

TEST(ImageCodecResample, ShrinkingAveragesTheCoveredArea) {
  // 2x2 to 1: the mean of all four.
  Image square = image(2, 2, {0xFF000000, 0xFFFFFFFF, 0xFF204060, 0xFF204060});
  EXPECT_EQ(resized(square, whole(square), 1, 1).at(0, 0), 0xFF506070u);

  // 3 to 2: the middle pixel is shared half and half, so nothing falls between outputs.
  Image row = image(3, 1, {0xFF000000, 0xFF000000 | 90 << 16, 0xFF000000 | 180 << 16});
  Image two = resized(row, whole(row), 2, 1);
  EXPECT_EQ(two.at(0, 0), 0xFF000000u | 30u << 16);   // (0 + 90 / 2) / 1.5
  EXPECT_EQ(two.at(1, 0), 0xFF000000u | 150u << 16);  // (90 / 2 + 180) / 1.5

  // A 1-pixel checkerboard shrunk by 4 is flat grey: no pixel is skipped.
  Image board;
  ASSERT_TRUE(board.allocate(16, 16));
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) board.row(y)[x] = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
  Image grey = resized(board, whole(board), 4, 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(grey.at(x, y), 0xFF808080u) << x << "," << y;
}

TEST(ImageCodecResample, GrowingInterpolatesBetweenNeighbours) {
  Image row = image(2, 1, {0xFF000000, 0xFFC8C8C8});
  Image four = resized(row, whole(row), 4, 1);
  // Centres at -0.25, 0.25, 0.75, 1.25 of the source: clamped, 1/4, 3/4, clamped.
  EXPECT_EQ(four.at(0, 0), 0xFF000000u);
  EXPECT_EQ(four.at(1, 0), 0xFF323232u);
  EXPECT_EQ(four.at(2, 0), 0xFF969696u);
  EXPECT_EQ(four.at(3, 0), 0xFFC8C8C8u);
}

TEST(ImageCodecResample, TransparentPixelsLendNoColour) {
  // Half-opaque red beside fully transparent green: the average is red, a quarter opaque.
  Image row = image(2, 1, {0x80FF0000, 0x0000FF00});
  EXPECT_EQ(resized(row, whole(row), 1, 1).at(0, 0), 0x40FF0000u);
  // Unpremultiplied values survive a same-size pass.
  Image soft = image(2, 1, {0x33123456, 0xFE010203});
  Image same = resized(soft, whole(soft), 2, 1);
  EXPECT_EQ(same.at(0, 0), 0x33123456u);
  EXPECT_EQ(same.at(1, 0), 0xFE010203u);
}

TEST(ImageCodecResample, AreaAndBox) {
  // 4x4 of distinct pixels; the area picks the middle 2x2, drawn 1:1 into a box of a
  // 4x4 result whose border stays transparent.
  Image source;
  ASSERT_TRUE(source.allocate(4, 4));
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) source.row(y)[x] = 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 60);
  Image out = resized(source, {1, 1, 2, 2}, 4, 4, {1, 1, 2, 2});
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(out.at(x, y), inside ? source.at(x, y) : 0u) << x << "," << y;
    }
  // A box that does not fit the result is refused.
  Image small;
  ASSERT_TRUE(small.allocate(2, 2));
  EXPECT_EQ(resample(source, whole(source), small, {1, 0, 2, 2}), Status::bad_size);
}

}  // namespace
