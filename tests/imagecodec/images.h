// Real encoded images for the decoder's tests: JPEGs by cjpeg from PPMs written here, PNGs
// by libpng in every colour type, and byte-level damage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace imagecodec_test {

// 0xAARRGGBB, as the decoder gives them.
using Pixel = uint32_t;
using PixelFn = std::function<Pixel(int x, int y)>;

constexpr Pixel kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Red, green / blue, white: the top left, top right, bottom left and bottom right quarters.
Pixel quadrant(int x, int y, int width, int height);

// A binary PPM of the opaque colours fn gives.
std::string ppm(int width, int height, const PixelFn &fn);
// cjpeg's output for the PPM, with its options; empty when cjpeg fails.
std::string cjpeg(const std::string &ppmBytes, const std::vector<std::string> &options);
// A JPEG of Adobe-style inverted CMYK samples, four bytes a pixel, through TurboJPEG.
std::string cmyk_jpeg(int width, int height, const std::function<uint32_t(int x, int y)> &cmyk);

// A PNG of the given colour type and depth (libpng's constants). sample gives each pixel's
// channels at that depth, in the type's order (gray / gray, alpha / r, g, b / r, g, b, a /
// palette index); palette and alphas are the PLTE and tRNS entries; key, when set, is the
// colour key of a gray or RGB image's tRNS.
struct PngSpec {
  int width = 13;
  int height = 11;
  int colorType = 0;
  int bitDepth = 8;
  bool interlaced = false;
  std::function<std::vector<uint16_t>(int x, int y)> sample;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> alphas;
  std::vector<uint16_t> key;
};
std::string png(const PngSpec &spec);

// Recomputes a PNG chunk's CRC after its bytes were edited; offset is the chunk's start.
void fix_png_crc(std::string &bytes, size_t offset);
// Inverts count bytes from the middle of bytes onwards.
std::string flipped(std::string bytes, size_t count);

}  // namespace imagecodec_test
