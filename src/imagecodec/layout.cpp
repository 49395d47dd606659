// From the image's size and the resize request to the result's geometry.
#include "imagecodec/codec.h"

#include <algorithm>
#include <cmath>

namespace glinto::imagecodec {

namespace {

// A scaled side: rounded, never below one pixel, never past limit (when limit > 0).
int32_t scaled(int32_t side, double factor, int32_t limit = 0) noexcept {
  double value = std::max(1.0, std::round(side * factor));
  if (limit > 0) value = std::min(value, static_cast<double>(limit));
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

Status plan_layout(int32_t sourceWidth, int32_t sourceHeight, const Resize &resize, int32_t boxWidth, int32_t boxHeight,
                   Layout *layout) noexcept {
  if (sourceWidth <= 0 || sourceHeight <= 0 || resize.width < 0 || resize.height < 0) return Status::bad_size;
  if (resize.mode < 0 || resize.mode > static_cast<int32_t>(ResizeMode::crop)) return Status::bad_size;
  auto mode = static_cast<ResizeMode>(resize.mode);
  const bool given = boxWidth > 0 && boxHeight > 0;
  const int32_t w = given ? boxWidth : resize.width;
  const int32_t h = given ? boxHeight : resize.height;
  const double sx = static_cast<double>(w) / sourceWidth;
  const double sy = static_cast<double>(h) / sourceHeight;

  Layout plan;
  plan.source = {0, 0, static_cast<double>(sourceWidth), static_cast<double>(sourceHeight)};
  if (mode == ResizeMode::fit) {
    // Allocated results only ever shrink; a given bitmap is filled as far as the aspect allows.
    double factor = given ? std::min(sx, sy) : 1.0;
    if (!given && w > 0) factor = std::min(factor, sx);
    if (!given && h > 0) factor = std::min(factor, sy);
    plan.placed.width = scaled(sourceWidth, factor, given ? w : 0);
    plan.placed.height = scaled(sourceHeight, factor, given ? h : 0);
    plan.width = given ? w : plan.placed.width;
    plan.height = given ? h : plan.placed.height;
    plan.placed.x = (plan.width - plan.placed.width) / 2;
    plan.placed.y = (plan.height - plan.placed.height) / 2;
  } else if (w > 0 && h > 0) {
    plan.width = w;
    plan.height = h;
    plan.placed = {0, 0, w, h};
    if (mode == ResizeMode::crop) {
      // Cover the box and show its centre.
      double factor = std::max(sx, sy);
      plan.source.width = std::min(static_cast<double>(sourceWidth), w / factor);
      plan.source.height = std::min(static_cast<double>(sourceHeight), h / factor);
      plan.source.x = (sourceWidth - plan.source.width) / 2;
      plan.source.y = (sourceHeight - plan.source.height) / 2;
    }
  } else {
    // One side or none asked for: the other follows the aspect, so there is nothing to crop.
    plan.width = w > 0 ? w : (h > 0 ? scaled(sourceWidth, sy) : sourceWidth);
    plan.height = h > 0 ? h : (w > 0 ? scaled(sourceHeight, sx) : sourceHeight);
    plan.placed = {0, 0, plan.width, plan.height};
  }
  if (int64_t{plan.width} * plan.height > kMaxPixels) return Status::bad_size;

  // Decoding at need x need maps the shown area onto the placed box one to one.
  auto need = [](int32_t placed, int32_t side, double shown) {
    double value = std::ceil(placed * (side / shown) - 1e-6);
    return static_cast<int32_t>(std::clamp(value, 1.0, static_cast<double>(side)));
  };
  plan.needWidth = need(plan.placed.width, sourceWidth, plan.source.width);
  plan.needHeight = need(plan.placed.height, sourceHeight, plan.source.height);
  *layout = plan;
  return Status::ok;
}

}  // namespace glinto::imagecodec
