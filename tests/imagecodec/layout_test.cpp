// The result's geometry for each resize mode, with and without a given bitmap.
#include <gtest/gtest.h>

#include "imagecodec/codec.h"

namespace {

using glinto::imagecodec::Area;
using glinto::imagecodec::Box;
using glinto::imagecodec::Layout;
using glinto::imagecodec::plan_layout;
using glinto::imagecodec::Resize;
using glinto::imagecodec::Status;

// Values for the last member of Resize. RefusedRequests uses 3 and -1 as modes outside this range.
constexpr int32_t FIT = 0, EXACT = 1, CROP = 2;

// kCases fills this struct by position, so a field that is moved or added shifts the values of
// each row. The fields down to boxHeight are arguments of plan_layout and the rest is the expected
// Layout. A box of 0 x 0 stands for no given bitmap. With a bitmap its size rules, which is why
// those rows carry odd Resize sizes such as 7 x 9.
struct LayoutCase {
  const char *name;
  int32_t sourceWidth, sourceHeight;
  Resize resize;
  int32_t boxWidth, boxHeight;
  int32_t width, height;
  Box placed;
  Area source;
  // The size at which the whole source is needed for this output, no larger than the source
  // itself: enlarging 400 x 300 to 800 x 600 still needs 400 x 300.
  int32_t needWidth, needHeight;
};

// Crop scales by the larger ratio. For 400 x 300 into 100 x 100 that is 100/300, so the source
// area is 300 x 300 starting at (400 - 300) / 2 = 50, and the whole picture would be 133.3 x 100,
// needed as 134 x 100. Fit takes the smaller ratio: in a 200 x 200 bitmap the picture is 200 x
// 150, placed at y = (200 - 150) / 2 = 25.
const LayoutCase kCases[] = {
    {"no limit", 400, 300, {0, 0, FIT}, 0, 0, 400, 300, {0, 0, 400, 300}, {0, 0, 400, 300}, 400, 300},
    {"fit shrinks", 400, 300, {100, 100, FIT}, 0, 0, 100, 75, {0, 0, 100, 75}, {0, 0, 400, 300}, 100, 75},
    {"fit never enlarges", 400, 300, {1000, 1000, FIT}, 0, 0, 400, 300, {0, 0, 400, 300}, {0, 0, 400, 300}, 400, 300},
    {"fit by height only", 400, 300, {0, 150, FIT}, 0, 0, 200, 150, {0, 0, 200, 150}, {0, 0, 400, 300}, 200, 150},
    {"fit by width only", 300, 400, {100, 0, FIT}, 0, 0, 100, 133, {0, 0, 100, 133}, {0, 0, 300, 400}, 100, 133},
    {"fit keeps a thin side", 1, 10000, {100, 100, FIT}, 0, 0, 1, 100, {0, 0, 1, 100}, {0, 0, 1, 10000}, 1, 100},
    {"exact stretches", 400, 300, {100, 100, EXACT}, 0, 0, 100, 100, {0, 0, 100, 100}, {0, 0, 400, 300}, 100, 100},
    {"exact by width", 400, 300, {100, 0, EXACT}, 0, 0, 100, 75, {0, 0, 100, 75}, {0, 0, 400, 300}, 100, 75},
    {"exact enlarges from full size",
     400,
     300,
     {800, 0, EXACT},
     0,
     0,
     800,
     600,
     {0, 0, 800, 600},
     {0, 0, 400, 300},
     400,
     300},
    {"crop keeps the centre",
     400,
     300,
     {100, 100, CROP},
     0,
     0,
     100,
     100,
     {0, 0, 100, 100},
     {50, 0, 300, 300},
     134,
     100},
    {"crop of a wide box", 400, 300, {200, 50, CROP}, 0, 0, 200, 50, {0, 0, 200, 50}, {0, 100, 400, 100}, 200, 150},
    {"crop with one side is exact",
     400,
     300,
     {0, 150, CROP},
     0,
     0,
     200,
     150,
     {0, 0, 200, 150},
     {0, 0, 400, 300},
     200,
     150},
    {"bitmap, fit letterboxes",
     400,
     300,
     {7, 9, FIT},
     200,
     200,
     200,
     200,
     {0, 25, 200, 150},
     {0, 0, 400, 300},
     200,
     150},
    {"bitmap, fit enlarges", 400, 300, {0, 0, FIT}, 800, 800, 800, 800, {0, 100, 800, 600}, {0, 0, 400, 300}, 400, 300},
    {"bitmap, exact", 400, 300, {999, 999, EXACT}, 50, 50, 50, 50, {0, 0, 50, 50}, {0, 0, 400, 300}, 50, 50},
    {"bitmap, crop", 400, 300, {0, 0, CROP}, 100, 100, 100, 100, {0, 0, 100, 100}, {50, 0, 300, 300}, 134, 100},
};

TEST(ImageCodecLayout, Modes) {
  for (const LayoutCase &c : kCases) {
    SCOPED_TRACE(c.name);
    Layout l;
    // Without a layout the comparisons below mean nothing, so the first refused row ends the test.
    ASSERT_EQ(plan_layout(c.sourceWidth, c.sourceHeight, c.resize, c.boxWidth, c.boxHeight, &l), Status::ok);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.placed.x, c.placed.x);
    EXPECT_EQ(l.placed.y, c.placed.y);
    EXPECT_EQ(l.placed.width, c.placed.width);
    EXPECT_EQ(l.placed.height, c.placed.height);
    EXPECT_DOUBLE_EQ(l.source.x, c.source.x);
    EXPECT_DOUBLE_EQ(l.source.y, c.source.y);
    EXPECT_DOUBLE_EQ(l.source.width, c.source.width);
    EXPECT_DOUBLE_EQ(l.source.height, c.source.height);
    EXPECT_EQ(l.needWidth, c.needWidth);
    EXPECT_EQ(l.needHeight, c.needHeight);
  }
}

// Zero is absent from the sizes because it is legal and leaves that side open. 20000 x 20000 makes
// 400 million pixels, four times the limit in the row's name.
TEST(ImageCodecLayout, RefusedRequests) {
  struct Refused {
    const char *name;
    int32_t sourceWidth, sourceHeight;
    Resize resize;
  } cases[] = {
      {"negative width", 400, 300, {-1, 100, FIT}},
      {"negative height", 400, 300, {100, -1, EXACT}},
      {"unknown mode", 400, 300, {100, 100, 3}},
      {"negative mode", 400, 300, {100, 100, -1}},
      {"empty source", 0, 300, {100, 100, FIT}},
      {"over 100 megapixels", 400, 300, {20000, 20000, EXACT}},
      {"a side past int range", 400, 300, {INT32_MAX, 0, EXACT}},
  };
  for (const Refused &c : cases) {
    SCOPED_TRACE(c.name);
    Layout l;
    EXPECT_EQ(plan_layout(c.sourceWidth, c.sourceHeight, c.resize, 0, 0, &l), Status::bad_size);
  }
}

}  // namespace
