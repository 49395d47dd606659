// The image decoder as the Java bridge calls it: JPEG and PNG bytes from a channel into a
// Java android.graphics.Bitmap. Internal to the library; every function is noexcept,
// leaves no Java exception pending and accepts null handles.
//
//   Rastel *target = RastelInitAndroid(env, bitmapOrNull);
//   ImvexFormatOptions *options = ImvexFormatOptions_Create();
//   ImvexFormatOptions_setResize(options, 1024, 1024, IMVEX_RESIZE_FIT);
//   jobject bitmap = ImvexDecode(target, channel, options) == 0 ? RastelGetAndroid(target) : nullptr;
//   ImvexFormatOptions_Release(options);
//   RastelRelease(target);
//
// Resizing: setResize(options, width, height, mode).
//
//  Without a bitmap (the target makes one, ARGB_8888, of the result's size):
//   IMVEX_RESIZE_FIT   width and height are limits: the image keeps its aspect and shrinks
//                      until it fits inside width x height; it is never enlarged. 0 means no
//                      limit on that side, so (0, 0, FIT) gives the image at its own size.
//   IMVEX_RESIZE_EXACT the result is exactly width x height, stretched if the aspects differ
//                      (enlarged too). A 0 side follows the other by the image's aspect;
//                      both 0 give the image's own size.
//   IMVEX_RESIZE_CROP  the result is exactly width x height: the image is scaled to cover it,
//                      keeping its aspect, and its centre is kept. With a 0 side, as EXACT.
//
//  With a bitmap: the bitmap's width and height replace the two ints, the whole bitmap is
//  written, and the mode says how the image fills it. FIT scales the image, up or down, to
//  the largest size inside the bitmap, centred, and clears the border to transparent;
//  EXACT stretches it over the whole bitmap; CROP covers the bitmap and keeps the centre.
//
//  Negative sizes, an unknown mode, or a result over 100 megapixels make ImvexDecode fail.
//
// Decoding: the whole channel is read into memory (more than 64 MiB fails). A JPEG is
// decoded through DCT scaling at the smallest size that still covers the result, so a
// large photo asked for at thumbnail size is never decoded at full size. Pixels given to
// the desktop stand-in are unpremultiplied ARGB ints, as Bitmap.getPixel returns them; an
// Android bitmap (RGBA_8888 or RGB_565) receives them premultiplied unless it says
// otherwise. Truncated or damaged images, images over the pixel caps, and bodies that are
// not JPEG or PNG fail; EXIF orientation is not applied.
#pragma once

#include <jni.h>

#include <glinto/support/channel.h>

#include <cstdint>

enum : int32_t {
  IMVEX_RESIZE_FIT = 0,
  IMVEX_RESIZE_EXACT = 1,
  IMVEX_RESIZE_CROP = 2,
};

struct ImvexFormatOptions;  // the resize request; by default (0, 0, FIT)
struct Rastel;              // a Java bitmap to decode into, or the promise to make one

// A target that writes into bitmap, or (bitmap null) makes a bitmap of the result's size at
// each decode; null without env or memory. It uses env, the calling thread's, until it is
// released, and must be released before the native call that made it returns.
Rastel *RastelInitAndroid(JNIEnv *env, jobject bitmap) noexcept;
// The bitmap given or made, as a new local reference for the caller; null before a decode
// made one.
jobject RastelGetAndroid(Rastel *target) noexcept;
void RastelRelease(Rastel *target) noexcept;

ImvexFormatOptions *ImvexFormatOptions_Create() noexcept;
// Stores the request even when invalid (the decode then fails); 0, or -1 when invalid or
// options is null.
int32_t ImvexFormatOptions_setResize(ImvexFormatOptions *options, int32_t width, int32_t height, int32_t mode) noexcept;
void ImvexFormatOptions_Release(ImvexFormatOptions *options) noexcept;

// Reads the channel to its end and decodes it into the target; null options mean the
// defaults. 0, or -1 on failure (the reason goes to the log).
int32_t ImvexDecode(Rastel *target, Nchannel *channel, const ImvexFormatOptions *options) noexcept;
