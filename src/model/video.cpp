// A video's processing state, and its playable streams.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

#define GLINTO_VIDEO_INFO_FIELDS(F, T)      \
  F(T, INT32, Duration, duration, -1, GET_SET) \
  F(T, INT32, Failed, failed, -1, GET_SET)  \
  F(T, INT32, Height, height, -1, GET_SET)  \
  F(T, INT32, Pending, pending, -1, GET_SET) \
  F(T, INT32, Ready, ready, -1, GET_SET)    \
  F(T, INT32, Width, width, -1, GET_SET)

struct glintoVideoInfo {
  nobject header;
  GLINTO_VIDEO_INFO_FIELDS(GLINTO_MODEL_MEMBER, glintoVideoInfo)
};

GLINTO_MODEL_TYPE(glintoVideoInfo, GLINTO_VIDEO_INFO_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoVideoInfo, GLINTO_VIDEO_INFO_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoVideoInfo)
GLINTO_MODEL_COPY(glintoVideoInfo)
GLINTO_MODEL_LIST(glintoVideoInfoList, glintoVideoInfo)

#define GLINTO_VIDEO_STREAM_FIELDS(F, T) \
  F(T, TEXT, Type, type, _, GET_SET)     \
  F(T, TEXT, Url, url, _, GET_SET)

struct glintoVideoStream {
  nobject header;
  GLINTO_VIDEO_STREAM_FIELDS(GLINTO_MODEL_MEMBER, glintoVideoStream)
};

GLINTO_MODEL_TYPE(glintoVideoStream, GLINTO_VIDEO_STREAM_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoVideoStream, GLINTO_VIDEO_STREAM_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoVideoStream)
GLINTO_MODEL_LIST(glintoVideoStreamList, glintoVideoStream)

extern "C" {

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

GLINTO_API glintoVideoStream *glintoVideoStream_create(const char *type, const char *url) noexcept {
  glinto::model::Object<glintoVideoStream> stream(glinto::model::make<glintoVideoStream>());
  if (!stream || !glinto::model::store_text(stream.get(), &glintoVideoStream::type, type) ||
      !glinto::model::store_text(stream.get(), &glintoVideoStream::url, url))
    return nullptr;
  return stream.release();
}

GLINTO_API glintoVideoStreamList *glintoGetVideoStreamList(const json_t *reply) noexcept {
  const json_t *array = json_object_get(json_object_get(reply, "streams"), "stream");
  if (!json_is_array(array)) return nullptr;
  glintoVideoStreamList *list = glintoVideoStreamList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t i;
  const json_t *s;
  json_array_foreach(array, i, s)
      glintoVideoStreamList_append(list, glintoVideoStream_create(JSON_getString(s, "type"), JSON_getString(s, "_content")));
  return list;
}

}
