// Separable resampling: each result pixel weighs the source pixels under it.
//
// Shrinking averages the covered area (pixels partly covered count by their share), so
// that no source pixel is skipped; growing interpolates between the two nearest. Colours
// are weighed premultiplied by alpha, so that transparent pixels lend no colour.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "imagecodec/codec.h"

namespace glinto::imagecodec {

namespace {

// For each result index, the source indices [first, first + count) and their weights.
struct Taps {
  std::vector<int32_t> first;
  std::vector<int32_t> count;
  // Where each result index's weights begin in weight, which holds those of all indices end to
  // end.
  std::vector<size_t> offset;
  std::vector<float> weight;
  // The largest count, from which resample sizes the row ring.
  int32_t widest = 0;
};

// Maps outLength result pixels onto the stretch of the source from start, in source pixels; the
// weights of one result pixel add up to 1. For example, 5 pixels shrunk to 2 give a ratio of 2.5:
// index 0 covers 0 to 2.5 with weights 0.4, 0.4, 0.2, and index 1 starts at pixel 2 with 0.2, 0.4,
// 0.4.
Taps make_taps(int32_t sourceLength, double start, double length, int32_t outLength) {
  Taps taps;
  taps.first.reserve(outLength);
  taps.count.reserve(outLength);
  taps.offset.reserve(outLength);
  start = std::clamp(start, 0.0, static_cast<double>(sourceLength));
  length = std::clamp(length, 1e-9, sourceLength - start);
  const double ratio = length / outLength;
  constexpr double kEpsilon = 1e-7;
  for (int32_t i = 0; i < outLength; i++) {
    taps.offset.push_back(taps.weight.size());
    int32_t first = 0, last = 0;  // last exclusive
    // A ratio of 1 belongs here too: at whole-pixel offsets each result pixel then has a single
    // tap of weight 1, a plain copy.
    if (ratio >= 1.0 - kEpsilon) {
      const double a = start + i * ratio;
      const double b = std::min(a + ratio, static_cast<double>(sourceLength));
      // The epsilon absorbs rounding error: an end of 3.00000001 would otherwise round up to 4 and
      // draw in a pixel with next to no share. The clamps keep at least one tap, inside the
      // source.
      first = std::clamp(static_cast<int32_t>(std::floor(a + kEpsilon)), 0, sourceLength - 1);
      last = std::clamp(static_cast<int32_t>(std::ceil(b - kEpsilon)), first + 1, sourceLength);
      double total = 0;
      for (int32_t j = first; j < last; j++) total += std::max(0.0, std::min(b, j + 1.0) - std::max(a, double(j)));
      for (int32_t j = first; j < last; j++) {
        double w = std::max(0.0, std::min(b, j + 1.0) - std::max(a, double(j)));
        // Dividing by the total keeps brightness even where the range was cut at the source's
        // edge; if nothing is covered, the taps share equally.
        taps.weight.push_back(static_cast<float>(total > 0 ? w / total : 1.0 / (last - first)));
      }
    } else {
      // Aligns pixel centres rather than corners. Growing 2 pixels to 4 gives -0.25, 0.25, 0.75
      // and 1.25, clamped to 0, 0.25, 0.75 and 1, so the edges repeat the outermost pixel.
      const double centre = std::clamp(start + (i + 0.5) * ratio - 0.5, 0.0, sourceLength - 1.0);
      first = static_cast<int32_t>(std::floor(centre));
      const double t = centre - first;
      if (t > kEpsilon && first + 1 < sourceLength) {
        last = first + 2;
        taps.weight.push_back(static_cast<float>(1 - t));
        taps.weight.push_back(static_cast<float>(t));
      } else {
        last = first + 1;
        taps.weight.push_back(1.0f);
      }
    }
    taps.first.push_back(first);
    taps.count.push_back(last - first);
    taps.widest = std::max(taps.widest, last - first);
  }
  return taps;
}

// Colours scaled by alpha, alpha itself from 0 to 255; kept as floats through both passes so that
// rounding happens once, at the end.
struct Premultiplied {
  float b, g, r, a;
};

Premultiplied premultiply(uint32_t argb) noexcept {
  const float a = static_cast<float>(argb >> 24);
  const float k = a / 255.0f;
  return {(argb & 0xFF) * k, ((argb >> 8) & 0xFF) * k, ((argb >> 16) & 0xFF) * k, a};
}

// Rounds a value already clamped to [0, 255]; cheaper than lround, a library call.
uint32_t to_byte(float v) noexcept { return static_cast<uint32_t>(v + 0.5f); }

uint32_t unpremultiply(const Premultiplied &p) noexcept {
  const float a = std::clamp(p.a, 0.0f, 255.0f);
  const uint32_t alpha = to_byte(a);
  if (alpha == 0) return 0;
  const float k = 255.0f / a;
  auto channel = [k](float v) { return to_byte(std::clamp(v * k, 0.0f, 255.0f)); };
  return alpha << 24 | channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b);
}

// Horizontally filtered source rows, a ring of as many as one result row needs at once.
class RowCache {
 public:
  // Keeps references to source and columns, so both must outlive the cache.
  RowCache(const Image &source, const Taps &columns, int32_t slots)
      : source_(source),
        columns_(columns),
        width_(static_cast<int32_t>(columns.first.size())),
        rows_(static_cast<size_t>(slots), -1),
        data_(static_cast<size_t>(slots) * width_) {
    // The first indices never decrease, so the front one is the smallest; only the span up to the
    // furthest tap is premultiplied, not the whole source row.
    begin_ = columns.first.front();
    int32_t end = begin_;
    for (size_t i = 0; i < columns.first.size(); i++) end = std::max(end, columns.first[i] + columns.count[i]);
    line_.resize(static_cast<size_t>(end - begin_));
  }

  // Row y lives in slot y modulo the slot count, so as many consecutive rows as there are slots
  // never collide. With 3 slots, rows 4, 5, 6 sit in 1, 2, 0; asking for 6, 7, 8 next reuses row 6
  // and refills the others. A returned pointer holds until another row takes its slot.
  const Premultiplied *row(int32_t y) {
    const size_t slot = static_cast<size_t>(y) % rows_.size();
    Premultiplied *out = data_.data() + slot * width_;
    if (rows_[slot] == y) return out;
    const uint32_t *in = source_.row(y) + begin_;
    for (size_t x = 0; x < line_.size(); x++) line_[x] = premultiply(in[x]);
    for (int32_t x = 0; x < width_; x++) {
      const Premultiplied *p = line_.data() + (columns_.first[x] - begin_);
      const float *w = columns_.weight.data() + columns_.offset[x];
      Premultiplied sum{0, 0, 0, 0};
      for (int32_t k = 0; k < columns_.count[x]; k++) {
        sum.b += p[k].b * w[k];
        sum.g += p[k].g * w[k];
        sum.r += p[k].r * w[k];
        sum.a += p[k].a * w[k];
      }
      out[x] = sum;
    }
    rows_[slot] = y;
    return out;
  }

 private:
  const Image &source_;
  const Taps &columns_;
  int32_t width_;
  int32_t begin_ = 0;
  std::vector<int32_t> rows_;  // the source row in each slot, -1 for none
  std::vector<Premultiplied> data_;
  std::vector<Premultiplied> line_;  // one source row, premultiplied
};

}  // namespace

// Draws the area into the box and clears the rest of the destination to transparent. Everything is
// allocated before the first row is written, so no_memory leaves the destination untouched.
Status resample(const Image &source, const Area &area, Image &destination, const Box &box) noexcept {
  if (!source.pixels || !destination.pixels || box.width <= 0 || box.height <= 0 || box.x < 0 || box.y < 0 ||
      box.x + box.width > destination.width || box.y + box.height > destination.height)
    return Status::bad_size;
  try {
    const Taps columns = make_taps(source.width, area.x, area.width, box.width);
    const Taps rows = make_taps(source.height, area.y, area.height, box.height);
    RowCache cache(source, columns, rows.widest);
    std::vector<const Premultiplied *> lines(static_cast<size_t>(rows.widest));
    for (int32_t y = 0; y < destination.height; y++) {
      uint32_t *out = destination.row(y);
      if (y < box.y || y >= box.y + box.height) {
        std::fill(out, out + destination.width, 0u);
        continue;
      }
      const int32_t r = y - box.y;
      const float *w = rows.weight.data() + rows.offset[r];
      // The ring has rows.widest slots, so all these pointers stay valid together while the
      // columns are summed.
      for (int32_t k = 0; k < rows.count[r]; k++) lines[k] = cache.row(rows.first[r] + k);
      std::fill(out, out + box.x, 0u);
      for (int32_t x = 0; x < box.width; x++) {
        Premultiplied sum{0, 0, 0, 0};
        for (int32_t k = 0; k < rows.count[r]; k++) {
          const Premultiplied &p = lines[k][x];
          sum.b += p.b * w[k];
          sum.g += p.g * w[k];
          sum.r += p.r * w[k];
          sum.a += p.a * w[k];
        }
        out[box.x + x] = unpremultiply(sum);
      }
      std::fill(out + box.x + box.width, out + destination.width, 0u);
    }
  } catch (const std::bad_alloc &) {
    return Status::no_memory;
  }
  return Status::ok;
}

}  // namespace glinto::imagecodec
