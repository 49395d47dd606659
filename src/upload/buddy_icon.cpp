// The user's buddy icon: a form with the file part alone, at the upload endpoint
// followed by "/buddyicon".
#include "upload/upload_common.h"

using namespace glinto::upload;

extern "C" {

// Returns null on failure, and the channel then still belongs to the caller, which
// glintoUploadBuddyIconFile relies on.
GLINTO_API httprequest *glintoUploadBuddyIcon(glintoEnv *env, Nchannel *channel, const char *fileName, int32_t tag,
                                              glintoUserCallback userCallback, void *userData) noexcept {
  if (!env || !channel) return nullptr;
  int64_t length = NchannelGetLength(channel);
  // A negative length is refused along with anything above kMaxLength; an empty channel and one of
  // exactly kMaxLength pass.
  if (length < 0 || length > kMaxLength) return nullptr;
  glinto::client::RequestPtr request =
      new_request(env, Endpoint::upload, "/buddyicon", HTTPREQUEST_METHOD_MULTIPART, tag);
  if (!request) return nullptr;
  if (!sign_for_user(env, request.get())) return nullptr;
  if (!attach_channel(request.get(), fileName, channel)) return nullptr;
  // Reached only once the request is signed and carries the file; the move gives up ownership
  // here.
  return push_upload(env, std::move(request), userCallback, userData);
}

GLINTO_API httprequest *glintoUploadBuddyIconFile(glintoEnv *env, const char *path, const char *fileName, int32_t tag,
                                                  glintoUserCallback userCallback, void *userData) noexcept {
  Nchannel *channel = open_file_channel(path);
  if (!channel) return nullptr;
  httprequest *request = glintoUploadBuddyIcon(env, channel, fileName, tag, userCallback, userData);
  // The channel was opened here, so no one else would release it after a failure. On success it
  // must stay open for the upload.
  if (!request) NchannelRelease(channel);
  return request;
}

}  // extern "C"
