// The shared machinery of the request builders: one exported function per service method,
// each a single call of send() with the method's name, how it is sent, and its parameters
// in the order the service expects them.
//
//   extern "C" GLINTO_API httprequest *glintoPeoplePhotos(glintoEnv *env, const char *userId, int32_t page,
//                                                          int32_t perPage, glintoUserCallback callback,
//                                                          void *userData) noexcept {
//     using namespace glinto::api;
//     return send(env, "glinto.people.getPhotos", get(), callback, userData,
//                 Clamped{"page", page}, Clamped{"per_page", perPage}, Required{"user_id", userId},
//                 Text{"extras", kDefaultExtras}, Text{"safe_search", "3"});
//   }
//
// Parameter kinds (each is added in the order given; the name is a wire literal):
//   Text{name, v}             always sent; a null text goes out as the name with an empty value
//   Required{name, v}         a null text refuses the call; else as Text
//   RequiredNonEmpty{name, v} a null or empty text refuses the call; else as Text
//   Optional{name, v}         sent only when the text is non-null
//   NonEmpty{name, v}         sent only when the text is non-null and non-empty
//   Int{name, v}              decimal text
//   IntUnless{name, v, skip}  decimal text, left out when v == skip (e.g. -1 for "not given")
//   Flag{name, v}             "1" when v is non-zero, else "0"
//   Clamped{name, v}          paging: decimal text, 0 or below sent as 1
//   Real{name, v}             six decimals ("1.500000")
//   Check{ok}                 no parameter: refuses the call when ok is false
// Every refusal is decided before the list is made, so a refused call sends nothing.
//
// Call kinds: get() (glintoEnv_apiCall), get_timeout(seconds) (glintoEnv_apiCallTimeout),
// form_post() (glintoEnv_apiCallFormPost). batch_timeout(ids) is the time-out of the calls that
// act on a comma-separated list of photos.
#pragma once

#include <cstdint>

#include <glinto/client/call.h>
#include <glinto/http/urlparams.h>

namespace glinto::api {

// The "extras" of a photo-list row, of the photo-info reply, and of the notification feed.
inline constexpr const char kDefaultExtras[] =
    "icon_urls_deep,icon_urls,media,url_m,url_l,url_t,original_format,secret_h,secret_k,description,"
    "date_upload,isfavorite,visibility,can_share,can_download,safety_level,video_duration,title_at_mention,"
    "content_type,geo,sharing";
inline constexpr const char kInfoExtras[] =
    "icon_urls_deep,icon_urls,media,url_m,url_l,url_t,original_format,secret_h,secret_k,description,"
    "date_upload,isfavorite,visibility,can_share,can_download,safety_level,video_duration,title_at_mention,"
    "can_favorite,count_faves,foursquare,sizes,sharing";
inline constexpr const char kNotificationExtras[] =
    "owner_name,icon_server,media,url_s,count_views,date_upload,count_faves,count_comments,isfavorite,sizes,"
    "description,needs_interstitial,ispro,usage,safety_level";

// ---- How a call is sent ----

struct Call {
  enum Kind { kGet, kGetTimeout, kFormPost } kind = kGet;
  int32_t seconds = 0;
};
constexpr Call get() noexcept { return {Call::kGet, 0}; }
constexpr Call get_timeout(int32_t seconds) noexcept { return {Call::kGetTimeout, seconds}; }
constexpr Call form_post() noexcept { return {Call::kFormPost, 0}; }

// 15 s plus half a second per photo: n = commas + 1 (an empty or null text counts as one).
int32_t batch_timeout(const char *photoIds) noexcept;
inline Call batch(const char *photoIds) noexcept { return get_timeout(batch_timeout(photoIds)); }

// ---- Parameter kinds ----

struct Text {
  const char *name;
  const char *value;
};
struct Required {
  const char *name;
  const char *value;
};
struct RequiredNonEmpty {
  const char *name;
  const char *value;
};
struct Optional {
  const char *name;
  const char *value;
};
struct NonEmpty {
  const char *name;
  const char *value;
};
struct Int {
  const char *name;
  int32_t value;
};
struct IntUnless {
  const char *name;
  int32_t value;
  int32_t skip;
};
struct Flag {
  const char *name;
  int32_t value;
};
struct Clamped {
  const char *name;
  int32_t value;
};
struct Real {
  const char *name;
  double value;
};
struct Check {
  bool ok;
};

// Whether the part lets the call go out.
constexpr bool accepts(const Required &p) noexcept { return p.value != nullptr; }
constexpr bool accepts(const RequiredNonEmpty &p) noexcept { return p.value && p.value[0]; }
constexpr bool accepts(const Check &p) noexcept { return p.ok; }
template <class Part>
constexpr bool accepts(const Part &) noexcept {
  return true;
}

// Adds the part to the list: false when memory runs out.
bool add(urlparams *list, const Text &p) noexcept;
bool add(urlparams *list, const Required &p) noexcept;
bool add(urlparams *list, const RequiredNonEmpty &p) noexcept;
bool add(urlparams *list, const Optional &p) noexcept;
bool add(urlparams *list, const NonEmpty &p) noexcept;
bool add(urlparams *list, const Int &p) noexcept;
bool add(urlparams *list, const IntUnless &p) noexcept;
bool add(urlparams *list, const Flag &p) noexcept;
bool add(urlparams *list, const Clamped &p) noexcept;
bool add(urlparams *list, const Real &p) noexcept;
inline bool add(urlparams *, const Check &) noexcept { return true; }

// Hands a filled list to the environment's call function and releases it: the queued request
// or null. A null list (it could not be made or filled) gives null.
httprequest *dispatch(glintoEnv *env, const char *method, Call call, urlparams *list, glintoUserCallback callback,
                      void *userData) noexcept;

// The one road of every builder: refusals first, then the list, then the call.
template <class... Parts>
httprequest *send(glintoEnv *env, const char *method, Call call, glintoUserCallback callback, void *userData,
                  const Parts &...parts) noexcept {
  if (!(accepts(parts) && ...)) return nullptr;
  urlparams *list = urlparams_create();
  if (!list) return nullptr;
  if (!(add(list, parts) && ...)) {
    urlparams_release(list);
    return nullptr;
  }
  return dispatch(env, method, call, list, callback, userData);
}

}  // namespace glinto::api
