// The address of a photo's image at a requested size on the static image host:
//   BASE FARM/SERVER/ID_SECRET[_SUFFIX].jpg   or, for the original,
//   BASE FARM/SERVER/ID_ORIGINALSECRET_o.FORMAT
#include <glinto/support/memory.h>
#include <glinto/model/photo.h>

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

namespace {

// The base is process-wide and may be changed while other threads build addresses.
struct StaticHost {
  std::mutex mutex;
  std::string base = GLINTO_STATIC_HOST_DEFAULT;
};

StaticHost &static_host() {
  static StaticHost host;
  return host;
}

bool is_web_address(std::string_view text) noexcept {
  for (std::string_view scheme : {"https://", "http://"})
    if (text.size() > scheme.size() && text.substr(0, scheme.size()) == scheme) return true;
  return false;
}

bool known(const char *text) noexcept { return text && *text; }

struct Tail {
  const char *secret;
  const char *suffix;  // null: the 500 image, which has none
  bool original;
};

// Above 1024 a size is only asked for when its own secret is known; without it the
// address falls back to the large image when the photo is known to have one, else to
// the 500 image, which every photo has.
Tail large_1600(const glintoPhoto *photo) noexcept {
  if (known(glintoPhoto_getSecretH(photo))) return {glintoPhoto_getSecretH(photo), "h", false};
  if (glintoPhoto_getResolutionInfo(photo) & GLINTO_SIZE_LARGE) return {glintoPhoto_getSecret(photo), "b", false};
  return {glintoPhoto_getSecret(photo), nullptr, false};
}

Tail large_2048(const glintoPhoto *photo) noexcept {
  if (known(glintoPhoto_getSecretK(photo))) return {glintoPhoto_getSecretK(photo), "k", false};
  return large_1600(photo);
}

Tail choose(const glintoPhoto *photo, int32_t size) noexcept {
  const char *secret = glintoPhoto_getSecret(photo);
  if (size <= 0) return {secret, "m", false};
  if (size <= 75) return {secret, "s", false};
  if (size <= 100) return {secret, "t", false};
  if (size <= 150) return {secret, "q", false};
  if (size <= 240) return {secret, "m", false};
  if (size <= 320) return {secret, "n", false};
  if (size <= 500) return {secret, nullptr, false};
  if (size <= 640) return {secret, "z", false};
  if (size <= 800) return {secret, "c", false};
  if (size <= 1024) {
    if (glintoPhoto_getResolutionInfo(photo) & GLINTO_SIZE_LARGE) return {secret, "b", false};
    return large_1600(photo);
  }
  if (size <= 1600) return large_1600(photo);
  if (size <= 2048) return large_2048(photo);
  if (known(glintoPhoto_getOriginalSecret(photo)) && known(glintoPhoto_getOriginalFormat(photo)))
    return {glintoPhoto_getOriginalSecret(photo), nullptr, true};
  return large_2048(photo);
}

}  // namespace

extern "C" {

GLINTO_API int32_t glintoPhoto_setStaticHost(const char *base) noexcept {
  std::string_view text = base ? base : "";
  if (!text.empty() && !is_web_address(text)) return -1;
  try {
    std::string next = text.empty() ? std::string(GLINTO_STATIC_HOST_DEFAULT) : std::string(text);
    if (next.back() != '/') next.push_back('/');
    StaticHost &host = static_host();
    std::lock_guard<std::mutex> lock(host.mutex);
    host.base.swap(next);
    return 0;
  } catch (...) {
    return -1;
  }
}

GLINTO_API char *glintoPhoto_url(const glintoPhoto *photo, int32_t size) noexcept {
  if (!photo) return nullptr;
  Tail tail = choose(photo, size);
  const char *server = glintoPhoto_getServer(photo);
  const char *id = glintoPhoto_getId(photo);
  try {
    std::string url;
    {
      StaticHost &host = static_host();
      std::lock_guard<std::mutex> lock(host.mutex);
      url = host.base;
    }
    url += std::to_string(glintoPhoto_getFarm(photo));
    url.append("/").append(server ? server : "").append("/").append(id ? id : "");
    url.append("_").append(tail.secret ? tail.secret : "");
    if (tail.original) {
      url.append("_o.").append(glintoPhoto_getOriginalFormat(photo));
    } else {
      if (tail.suffix) url.append("_").append(tail.suffix);
      url.append(".jpg");
    }
    char *result = static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(url.size() + 1)));
    if (result) std::memcpy(result, url.c_str(), url.size() + 1);
    return result;
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
