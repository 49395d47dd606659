// The range requests of a resumable upload with a caller-chosen stall limit: the public
// builders use 600 s, the upload driver its own (a stalled range is sent again sooner).
#pragma once

#include <glinto/upload.h>

#include <cstdint>

namespace glinto::upload {

// glintoResumableUploadTransfer, giving up after lowSpeedTime seconds below 1024 bytes/s.
httprequest *queue_range(glintoEnv *env, Nchannel *channel, const char *url, const char *id, int32_t rangeStart,
                         int32_t totalSize, int32_t tag, int32_t lowSpeedTime, glintoUserCallback userCallback,
                         void *userData) noexcept;
// glintoResumableUploadTransferFile with that limit.
httprequest *queue_file_range(glintoEnv *env, const char *path, const char *url, const char *id, int32_t offset,
                              int32_t length, int32_t tag, int32_t lowSpeedTime, glintoUserCallback userCallback,
                              void *userData) noexcept;

}  // namespace glinto::upload
