// The call context that travels with a pushed request to its completion.
#include <glinto/client/call.h>
#include <glinto/support/memory.h>

// Carries what a completion needs to reach the user: push creates the record, fills it through the
// setters and attaches it to the request, and json_completion reads it back and frees it. The
// setters share one helper that swaps the value. The record only borrows env and userData, so
// releasing it frees neither. It has no lock of its own, so its fields are set before the request
// is queued.
struct glintoCallback {
  glintoEnv *env;
  glintoUserCallback userCallback;
  void *userData;
  int32_t dataType;
};

namespace {

// The member pointer selects the field, so one body serves all four setters. A null context
// returns T{}, which looks the same as a field that was null or 0 before.
template <typename T>
T exchange_field(glintoCallback *context, T glintoCallback::*field, T value) noexcept {
  if (!context) return T{};
  T previous = context->*field;
  context->*field = value;
  return previous;
}

}  // namespace

extern "C" {

GLINTO_API glintoCallback *glintoCallback_create(void) noexcept {
  // Zeroed memory means that the getters return null or 0 for a field that has not been set yet.
  return static_cast<glintoCallback *>(Nmem_calloc(1, sizeof(glintoCallback)));
}

GLINTO_API int32_t glintoCallback_release(glintoCallback *context) noexcept {
  Nmem_free(context);
  return 0;
}

GLINTO_API glintoEnv *glintoCallback_setGlintoEnv(glintoCallback *context, glintoEnv *env) noexcept {
  return exchange_field(context, &glintoCallback::env, env);
}

GLINTO_API glintoUserCallback glintoCallback_setUserCallback(glintoCallback *context,
                                                             glintoUserCallback callback) noexcept {
  return exchange_field(context, &glintoCallback::userCallback, callback);
}

GLINTO_API void *glintoCallback_setUserData(glintoCallback *context, void *userData) noexcept {
  return exchange_field(context, &glintoCallback::userData, userData);
}

GLINTO_API int32_t glintoCallback_setDataType(glintoCallback *context, int32_t dataType) noexcept {
  return exchange_field(context, &glintoCallback::dataType, dataType);
}

GLINTO_API glintoEnv *glintoCallback_getGlintoEnv(const glintoCallback *context) noexcept {
  return context ? context->env : nullptr;
}

GLINTO_API glintoUserCallback glintoCallback_getUserCallback(const glintoCallback *context) noexcept {
  return context ? context->userCallback : nullptr;
}

GLINTO_API void *glintoCallback_getUserData(const glintoCallback *context) noexcept {
  return context ? context->userData : nullptr;
}

GLINTO_API int32_t glintoCallback_getDataType(const glintoCallback *context) noexcept {
  return context ? context->dataType : 0;
}

}  // extern "C"
