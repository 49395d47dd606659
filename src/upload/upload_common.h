// What the upload operations share: the log tag, length limits, the parameters every
// form carries, signing for the user, the hand-off of an owned channel and files opened
// as upload sources.
#pragma once

#include <glinto/upload.h>

#include <cstdint>
#include <memory>

#include "client/env.h"
#include "support/owned.h"

namespace glinto::upload {

constexpr char kLogTag[] = "glinto::upload";
constexpr char kFileField[] = "photo";
// Lengths travel as 32-bit integers on the wire and through the bridge.
constexpr int64_t kMaxLength = 2147483647;

using ParamsPtr = Owned<&urlparams_release>;

// Adds name = value when value is neither null nor empty; false when memory runs out.
bool add_text(urlparams *list, const char *name, const char *value) noexcept;
// Adds the decimal value when it is not 0.
bool add_nonzero(urlparams *list, const char *name, int32_t value) noexcept;
// "is_public", "is_friend", "is_family", each "1" or "0" from the privacy bits.
bool add_privacy(urlparams *list, int32_t privacy) noexcept;

// Which endpoint a request goes to.
enum class Endpoint { upload, autoUpload, resumable };
// A request for the endpoint followed by suffix (read under the environment's mutex)
// with the environment's verification flag, the method, the tag when 0 or more and
// telemetry on. Null when anything is missing or memory runs out.
glinto::client::RequestPtr new_request(glintoEnv *env, Endpoint endpoint, const char *suffix, int32_t method,
                                       int32_t tag) noexcept;

// Signs for the logged-in user. Without all four credentials that logs and leaves the
// request unsigned (it goes out anyway); false only when signing itself failed.
bool sign_for_user(glintoEnv *env, httprequest *request) noexcept;

// Makes channel the request's owned upload source. false (the channel still the
// caller's) when memory runs out.
bool attach_channel(httprequest *request, const char *fileName, Nchannel *channel) noexcept;
// Takes the channel back from a request that never reached a pool, without releasing it.
void detach_channel(httprequest *request) noexcept;

// Pushes the request to the upload pool: the queued request, or null after taking the
// channel back and releasing the request.
httprequest *push_upload(glintoEnv *env, glinto::client::RequestPtr request, glintoUserCallback userCallback,
                         void *userData) noexcept;

// The file at path as a read channel of the file's length that closes the file when
// released; null after the log line of the step that failed.
Nchannel *open_file_channel(const char *path) noexcept;

}  // namespace glinto::upload
