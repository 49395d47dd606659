// A video's processing state, and its playable streams.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

// This file defines two records, so the three macros are set once for each, directly before that
// record's include of model_type.h.
#define GLINTO_MODEL_T glintoVideoInfo
#define GLINTO_MODEL_FIELDS "model/fields/video_info.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoVideoInfo)
GLINTO_MODEL_COPY(glintoVideoInfo)
GLINTO_MODEL_LIST(glintoVideoInfoList, glintoVideoInfo)

#define GLINTO_MODEL_T glintoVideoStream
#define GLINTO_MODEL_FIELDS "model/fields/video_stream.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoVideoStream)
GLINTO_MODEL_LIST(glintoVideoStreamList, glintoVideoStream)

extern "C" {

// The six numbers are stored unchecked, and the flags are not compared with each other. No text is
// stored, so the allocation is the only step that can fail and the plain pointer needs no holder.
GLINTO_API glintoVideoInfo *glintoVideoInfo_create(int32_t ready, int32_t failed, int32_t pending, int32_t duration,
                                                   int32_t width, int32_t height) noexcept {
  glintoVideoInfo *info = glinto::model::make<glintoVideoInfo>();
  if (!info) return nullptr;
  info->ready = ready;
  info->failed = failed;
  info->pending = pending;
  info->duration = duration;
  info->width = width;
  info->height = height;
  return info;
}

// Neither text is tested here, unlike the ids of the other records. The holder gives up the stream
// if either store fails, so a caller gets a complete record or nullptr.
GLINTO_API glintoVideoStream *glintoVideoStream_create(const char *type, const char *url) noexcept {
  glinto::model::Object<glintoVideoStream> stream(glinto::model::make<glintoVideoStream>());
  if (!stream || !glinto::model::store_text(stream.get(), &glintoVideoStream::type, type) ||
      !glinto::model::store_text(stream.get(), &glintoVideoStream::url, url))
    return nullptr;
  return stream.release();
}

GLINTO_API glintoVideoStreamList *glintoGetVideoStreamList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  // A reply without "streams", or whose "stream" is not an array, gives nullptr; an empty array
  // still goes on to make a list.
  const json_t *array = json_object_get(json_object_get(reply, "streams"), "stream");
  if (!json_is_array(array)) return nullptr;
  glintoVideoStreamList *list = glintoVideoStreamList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t i;
  const json_t *s;
  // The address of a stream is the element's own text, under "_content", not a named attribute.
  // Entries keep the order of the reply.
  json_array_foreach(array, i, s) glintoVideoStreamList_append(
      list, glintoVideoStream_create(JSON_getString(s, "type"), JSON_getString(s, "_content")));
  return guard.result(list);
}
}
