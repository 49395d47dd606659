// Pieces every upload request is made of.
#include "upload/upload_common.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "http/http.h"
#include "support/log.h"

namespace glinto::upload {

// A skipped value counts as success, so calls can be chained with && and only a failed add breaks
// the chain.
bool add_text(urlparams *list, const char *name, const char *value) noexcept {
  if (!value || !*value) return true;
  return urlparams_add(list, name, value) == 0;
}

bool add_nonzero(urlparams *list, const char *name, int32_t value) noexcept {
  if (value == 0) return true;
  return urlparams_addint(list, name, value) == 0;
}

// Each bit is tested on its own and a clear one is sent as "0": GLINTO_UPLOAD_FRIENDS alone gives
// 0, 1, 0, and a privacy of 0 sends three zeros.
bool add_privacy(urlparams *list, int32_t privacy) noexcept {
  return urlparams_add(list, "is_public", (privacy & GLINTO_UPLOAD_PUBLIC) ? "1" : "0") == 0 &&
         urlparams_add(list, "is_friend", (privacy & GLINTO_UPLOAD_FRIENDS) ? "1" : "0") == 0 &&
         urlparams_add(list, "is_family", (privacy & GLINTO_UPLOAD_FAMILY) ? "1" : "0") == 0;
}

glinto::client::RequestPtr new_request(glintoEnv *env, Endpoint endpoint, const char *suffix, int32_t method,
                                       int32_t tag) noexcept {
  if (!env || env->closing) return nullptr;
  glinto::client::RequestPtr request;
  try {
    // Held until the request is created, because base points into a string the environment owns.
    glinto::client::EnvFieldsLock lock(env);
    const char *base = endpoint == Endpoint::autoUpload  ? env->autoUploadEndpoint.get()
                       : endpoint == Endpoint::resumable ? env->resumableUploadEndpoint.get()
                                                         : env->uploadEndpoint.get();
    if (!base) return nullptr;
    if (suffix) {
      request.reset(httprequest_create((std::string(base) + suffix).c_str()));
    } else {
      request.reset(httprequest_create(base));
    }
  } catch (...) {
    // Taking the lock or joining the strings may throw, and an exception leaving a noexcept
    // function would end the process.
    return nullptr;
  }
  if (!request) return nullptr;
  httprequest_setsslverify(request.get(), env->sslVerify);
  httprequest_setMethod(request.get(), method);
  if (tag >= 0) httprequest_settag(request.get(), tag);
  httprequest_settelemetrylevel(request.get(), 1);
  return request;
}

bool sign_for_user(glintoEnv *env, httprequest *request) noexcept {
  try {
    glinto::client::EnvFieldsLock lock(env);
    // Read under the same lock as the signing. With all four present the signing result decides;
    // with one missing the function returns true whatever the signing call returned.
    bool complete = env->appKey && env->appSecret && env->token && env->tokenSecret;
    // Without full credentials this only logs: the upload goes out unsigned and the
    // user callback sees what the service makes of it.
    return glintoEnv_oauthSignLoggedIn(env, request) == 0 || !complete;
  } catch (...) {
    return false;  // the environment's lock failed: nothing was signed
  }
}

bool attach_channel(httprequest *request, const char *fileName, Nchannel *channel) noexcept {
  if (httprequest_setUploadFile(request, kFileField, fileName, channel, 1) == 0) return true;
  // Without this, releasing the request could release a channel that the caller still owns.
  detach_channel(request);
  return false;
}

void detach_channel(httprequest *request) noexcept {
  // Forgotten, not released: the caller keeps it.
  glinto::http::request_forget_upload(request);
}

httprequest *push_upload(glintoEnv *env, glinto::client::RequestPtr request, glintoUserCallback userCallback,
                         void *userData) noexcept {
  // On success the caller gets the plain pointer and this function's ownership ends, so the
  // request is not released on return.
  if (glintoEnv_uploadPush(env, request.get(), userCallback, userData)) return request.release();
  // Must happen before the request is destroyed on return, or the channel could go with it.
  detach_channel(request.get());
  return nullptr;
}

Nchannel *open_file_channel(const char *path) noexcept {
  // A null path takes the same way out as a file that cannot be opened.
  int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) {
    log_error(kLogTag, "unable to open file");
    return nullptr;
  }
  Nchannel *channel = NchannelInitFd(fd, 0);
  if (!channel) {
    log_error(kLogTag, "unable to create channel");
    ::close(fd);
    return nullptr;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    log_error(kLogTag, "unable to stat file");
    NchannelRelease(channel);  // without auto-release: the descriptor stays open
    ::close(fd);
    return nullptr;
  }
  NchannelSetLength(channel, static_cast<int64_t>(status.st_size));
  // Set last, once nothing can fail any more: until then the error paths close the descriptor
  // themselves, and auto-release would close it twice.
  NchannelSetAutoRelease(channel, 1);
  return channel;
}

}  // namespace glinto::upload
