// Parameter kinds of the request builders and the hand-over to the environment.
#include "api/builder.h"

namespace glinto::api {

int32_t batch_timeout(const char *photoIds) noexcept {
  int32_t photos = 1;
  for (const char *c = photoIds; c && *c; ++c)
    if (*c == ',') ++photos;
  return 15 + photos / 2;
}

namespace {

bool text(urlparams *list, const char *name, const char *value) noexcept {
  // An absent value still goes out as "name=" rather than a bare name, which the service and
  // the signature both read as an empty value.
  return urlparams_add(list, name, value ? value : "") == 0;
}

}  // namespace

bool add(urlparams *list, const Text &p) noexcept { return text(list, p.name, p.value); }
bool add(urlparams *list, const Required &p) noexcept { return text(list, p.name, p.value); }
bool add(urlparams *list, const RequiredNonEmpty &p) noexcept { return text(list, p.name, p.value); }
bool add(urlparams *list, const Optional &p) noexcept { return !p.value || text(list, p.name, p.value); }
bool add(urlparams *list, const NonEmpty &p) noexcept { return !p.value || !p.value[0] || text(list, p.name, p.value); }
bool add(urlparams *list, const Int &p) noexcept { return urlparams_addint(list, p.name, p.value) == 0; }
bool add(urlparams *list, const IntUnless &p) noexcept {
  return p.value == p.skip || urlparams_addint(list, p.name, p.value) == 0;
}
bool add(urlparams *list, const Flag &p) noexcept { return text(list, p.name, p.value ? "1" : "0"); }
bool add(urlparams *list, const Clamped &p) noexcept {
  return urlparams_addint(list, p.name, p.value > 0 ? p.value : 1) == 0;
}
bool add(urlparams *list, const Real &p) noexcept { return urlparams_adddouble(list, p.name, p.value) == 0; }

httprequest *dispatch(glintoEnv *env, const char *method, Call call, urlparams *list, glintoUserCallback callback,
                      void *userData) noexcept {
  if (!list) return nullptr;
  httprequest *request = nullptr;
  switch (call.kind) {
    case Call::kGet:
      request = glintoEnv_apiCall(env, method, list, callback, userData);
      break;
    case Call::kGetTimeout:
      request = glintoEnv_apiCallTimeout(env, method, list, call.seconds, callback, userData);
      break;
    case Call::kFormPost:
      request = glintoEnv_apiCallFormPost(env, method, list, callback, userData);
      break;
  }
  // The environment merged a copy into the request.
  urlparams_release(list);
  return request;
}

}  // namespace glinto::api
