// The state of asynchronous uploads, by ticket.
#include "upload/upload_common.h"

// Null or empty tickets are refused before anything is allocated. The parameter list is owned here
// and released on return, whether or not the call was queued.
extern "C" GLINTO_API httprequest *glintoGetUploadTickets(glintoEnv *env, const char *tickets,
                                                          glintoUserCallback userCallback, void *userData) noexcept {
  if (!env || !tickets || !*tickets) return nullptr;
  glinto::upload::ParamsPtr params(urlparams_create());
  if (!params || urlparams_add(params.get(), "tickets", tickets) != 0) return nullptr;
  return glintoEnv_apiCall(env, "glinto.photos.upload.checkTickets", params.get(), userCallback, userData);
}
