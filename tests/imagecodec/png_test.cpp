// PNGs written by libpng in every colour type and depth, plain and interlaced, come out as
// exact 8-bit ARGB.
#include <gtest/gtest.h>
#include <png.h>

#include "imagecodec/decode_support.h"
#include "imagecodec/images.h"

namespace {

using namespace imagecodec_test;
using glinto::imagecodec::Format;
using glinto::imagecodec::Status;

// A different 8-bit value for each pixel and channel.
uint16_t v8(int x, int y, int channel) {
  // For pixel (1, 2) of channel 0 this gives 53 + 194 + 14 = 261, so 5. The sum stays within int
  // even at the far end of the two-million-pixel row below, where it is about 106 million.
  return static_cast<uint16_t>((x * 53 + y * 97 + channel * 31 + x * y * 7) % 256);
}

// Each argument must already lie in 0 to 255, as nothing is masked and a larger value would spill
// into the channel above it.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// The expected colour is worked out from the coordinates alone, so it shares no code with the
// decoder under test.
struct PngCase {
  const char *name;
  PngSpec spec;
  std::function<uint32_t(int x, int y)> expected;
};

// Greyscale without alpha, so each expected pixel is opaque with three equal channels.
PngCase gray(int depth, bool interlaced = false) {
  const int max = (1 << depth) - 1;
  PngSpec s;
  s.colorType = PNG_COLOR_TYPE_GRAY;
  s.bitDepth = depth;
  s.interlaced = interlaced;
  if (depth == 16) {
    // Multiplying by 257 repeats the byte in both halves of the sample: 5 becomes 0x0505. Reduced
    // to 8 bits it is 5 again, whether the low byte is dropped or rounded.
    s.sample = [](int x, int y) { return std::vector<uint16_t>{static_cast<uint16_t>(v8(x, y, 0) * 257)}; };
    return {"gray 16", s, [](int x, int y) {
              uint32_t v = v8(x, y, 0);
              return argb(255, v, v, v);
            }};
  }
  // The sample must fit the depth, so it wraps at max + 1. At depth 2 a v8 of 5 is stored as 1.
  s.sample = [max](int x, int y) { return std::vector<uint16_t>{static_cast<uint16_t>(v8(x, y, 0) % (max + 1))}; };
  return {"gray", s, [max](int x, int y) {
            // Multiplying before dividing keeps the result exact, since 1, 3, 15 and 255 all
            // divide 255. At depth 2 the sample 1 becomes 85.
            uint32_t v = v8(x, y, 0) % (max + 1) * 255 / max;
            return argb(255, v, v, v);
          }};
}

std::vector<PngCase> cases() {
  std::vector<PngCase> out;
  for (int depth : {1, 2, 4, 8, 16}) out.push_back(gray(depth));
  out.push_back(gray(1, true));

  for (int depth : {8, 16}) {
    // The same byte-doubling as in gray, so one expected value serves both depths.
    const uint16_t k = depth == 16 ? 257 : 1;
    struct Typed {
      int type;
      int channels;
      const char *name;
    } types[] = {{PNG_COLOR_TYPE_GRAY_ALPHA, 2, "gray and alpha"},
                 {PNG_COLOR_TYPE_RGB, 3, "RGB"},
                 {PNG_COLOR_TYPE_RGB_ALPHA, 4, "RGBA"}};
    for (const Typed &t : types)
      for (bool interlaced : {false, true}) {
        PngSpec s;
        s.colorType = t.type;
        s.bitDepth = depth;
        s.interlaced = interlaced;
        const int n = t.channels;
        // Captured by value, because the functions are called after this loop's variables are
        // gone.
        s.sample = [n, k](int x, int y) {
          std::vector<uint16_t> v;
          for (int c = 0; c < n; c++) v.push_back(static_cast<uint16_t>(v8(x, y, c) * k));
          return v;
        };
        auto expected = [n](int x, int y) {
          // With two channels the first is the grey, copied to red, green and blue, and the second
          // is the alpha.
          if (n == 2) return argb(v8(x, y, 1), v8(x, y, 0), v8(x, y, 0), v8(x, y, 0));
          return argb(n == 4 ? v8(x, y, 3) : 255, v8(x, y, 0), v8(x, y, 1), v8(x, y, 2));
        };
        out.push_back({t.name, s, expected});
      }
  }

  // Palettes of every depth; the 8-bit ones give the first entries alpha through tRNS.
  for (int depth : {1, 2, 4, 8})
    for (bool interlaced : {false, true}) {
      PngSpec s;
      s.colorType = PNG_COLOR_TYPE_PALETTE;
      s.bitDepth = depth;
      s.interlaced = interlaced;
      const int entries = 1 << depth;
      // Alpha stays 0 here so that the expected colour can be completed with a plain OR.
      for (int i = 0; i < entries; i++) s.palette.push_back(argb(0, (i * 67) % 256, (i * 29) % 256, 255 - i));
      // These run from 0 to 234. Entries from 40 on have no alpha of their own and are expected
      // opaque.
      if (depth == 8)
        for (int i = 0; i < 40; i++) s.alphas.push_back(static_cast<uint8_t>(i * 6));
      s.sample = [entries](int x, int y) {
        return std::vector<uint16_t>{static_cast<uint16_t>(v8(x, y, 0) % entries)};
      };
      auto palette = s.palette;
      auto alphas = s.alphas;
      out.push_back({"palette", s, [entries, palette, alphas](int x, int y) {
                       const int i = v8(x, y, 0) % entries;
                       // The 255u makes both branches unsigned, so shifting an alpha of 128 or
                       // more into the top byte cannot overflow an int.
                       return palette[i] | (static_cast<size_t>(i) < alphas.size() ? alphas[i] : 255u) << 24;
                     }});
    }

  // Colour keys: pixels of the key's colour become transparent and keep their colour.
  {
    PngSpec s;
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.key = {10, 20, 30};
    auto keyed = [](int x, int y) { return (x + y) % 3 == 0; };
    s.sample = [keyed](int x, int y) {
      // Green is 255 in the other pixels, so none of them can match the key's green of 20 by
      // chance.
      return keyed(x, y) ? std::vector<uint16_t>{10, 20, 30} : std::vector<uint16_t>{v8(x, y, 0), 255, 0};
    };
    out.push_back({"RGB with a colour key", s, [keyed](int x, int y) {
                     return keyed(x, y) ? argb(0, 10, 20, 30) : argb(255, v8(x, y, 0), 255, 0);
                   }});
  }
  {
    PngSpec s;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.bitDepth = 16;
    // The key is given in the file's own 16-bit units, 19532, to match the samples made below.
    s.key = {76 * 257};
    s.sample = [](int x, int y) {
      return std::vector<uint16_t>{static_cast<uint16_t>((x == y ? 76 : v8(x, y, 0) | 1) * 257)};
    };
    out.push_back({"gray 16 with a colour key", s, [](int x, int y) {
                     uint32_t v = x == y ? 76 : v8(x, y, 0) | 1;  // odd: never the key
                     return argb(x == y ? 0 : 255, v, v, v);
                   }});
  }
  // Wider than libpng's default limit of a million: the decoder's pixel cap rules instead.
  PngCase wide = gray(1);
  // A single row at one bit per pixel keeps the image small, about 250,000 bytes before
  // compression.
  wide.spec.width = 2'000'000;
  wide.spec.height = 1;
  out.push_back(wide);
  return out;
}

TEST(ImageCodecPng, EveryColourTypeComesOutAsArgb) {
  for (const PngCase &c : cases()) {
    SCOPED_TRACE(testing::Message() << c.name << ", depth " << c.spec.bitDepth
                                    << (c.spec.interlaced ? ", interlaced" : ""));
    const std::string bytes = png(c.spec);
    auto r = decode(bytes);
    ASSERT_EQ(r.status, Status::ok) << status_name(r.status);
    EXPECT_EQ(r.format, Format::png);
    ASSERT_EQ(r.image.width, c.spec.width);
    ASSERT_EQ(r.image.height, c.spec.height);
    // Counts each wrong pixel, though only the first three are printed, so a broken decoder does
    // not flood the log.
    int wrong = 0;
    for (int y = 0; y < c.spec.height; y++)
      for (int x = 0; x < c.spec.width; x++)
        if (r.image.at(x, y) != c.expected(x, y) && wrong++ < 3)
          ADD_FAILURE() << std::hex << "at " << std::dec << x << "," << y << ": 0x" << std::hex << r.image.at(x, y)
                        << " instead of 0x" << c.expected(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImageCodecPng, ResizedInPremultipliedAlpha) {
  // Opaque white left half, transparent black right half, shrunk to 2 x 1: the right pixel
  // is transparent and the left one white, with no grey from the transparent black.
  PngSpec s;
  s.width = 8;
  s.height = 4;
  s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  s.sample = [](int x, int) {
    return x < 4 ? std::vector<uint16_t>{255, 255, 255, 255} : std::vector<uint16_t>{0, 0, 0, 0};
  };
  // Mode 0 fits the picture inside the box: 8 x 4 into 2 x 2 shrinks by 4, which leaves a height
  // of 1.
  auto r = decode(png(s), {2, 2, 0});
  ASSERT_EQ(r.status, Status::ok) << status_name(r.status);
  ASSERT_EQ(r.image.width, 2);
  ASSERT_EQ(r.image.height, 1);
  EXPECT_EQ(r.image.at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(r.image.at(1, 0), 0u);
  // A 3-wide output puts the middle pixel on the edge: half-covered, and still white.
  auto three = decode(png(s), {3, 0, 1});
  ASSERT_EQ(three.status, Status::ok);
  // The middle pixel covers source columns 2.67 to 5.33, half of them white. Its alpha is 127.5
  // rounded to 0x80, and dividing the colour by that alpha brings back full white.
  EXPECT_EQ(three.image.at(1, 0), 0x80FFFFFFu);
}

}  // namespace
