// The method-reflection diagnostics: the service's method catalogue printed on the standard streams.
#include "api/reflection.h"

#include <glinto/api/sharing.h>
#include <glinto/client/json.h>
#include <glinto/support/hashmap.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "api/builder.h"
#include "support/owned.h"

namespace glinto::api {
namespace {

bool ok_reply(const json_t *reply) noexcept {
  const char *stat = JSON_getString(reply, "stat");
  return json_is_object(reply) && stat && std::strcmp(stat, "ok") == 0;
}

// printf's %s must never see null: a missing text prints as nothing.
const char *text(const json_t *object, const char *name) noexcept {
  const char *value = JSON_getContent(object, name);
  return value ? value : "";
}

// The array member "inner" of the object member "outer", or null.
const json_t *nested_array(const json_t *reply, const char *outer, const char *inner) noexcept {
  const json_t *object = json_object_get(reply, outer);
  if (!json_is_object(object)) return nullptr;
  const json_t *array = json_object_get(object, inner);
  return json_is_array(array) ? array : nullptr;
}

}  // namespace

int32_t print_method_list(glintoEnv *env, httprequest *, json_t *reply, void *) noexcept {
  if (!ok_reply(reply)) return -1;
  const json_t *methods = json_object_get(reply, "methods");
  if (!json_is_object(methods)) return -1;
  const json_t *list = json_object_get(methods, "method");
  const size_t count = json_is_array(list) ? json_array_size(list) : 0;
  if (count == 0) return 0;

  // The map keeps one copy of each name, so a name listed twice is printed once. Its bucket
  // count is fixed at creation; an absurdly long reply only makes the chains longer.
  const auto expected = static_cast<int32_t>(std::min<size_t>(count, 1 << 16));
  Owned<&Nhashmap_release> names(Nhashmap_create(expected));
  if (!names) return 0;
  for (size_t i = 0; i < count; ++i) {
    const char *name = JSON_getString(json_array_get(list, i), "_content");
    if (!name || !Nhashmap_put(names.get(), name, -1, nullptr)) continue;
    glinto_getMethodInfo(env, name);
  }

  try {
    std::vector<std::string_view> sorted;
    sorted.reserve(static_cast<size_t>(Nhashmap_size(names.get())));
    Nhashmap_iterator at;
    for (Nhashmap_entry *e = Nhashmap_first(names.get(), &at); e; e = Nhashmap_next(&at)) {
      int32_t length = 0;
      const void *key = Nhashmap_key(e, &length);
      if (key) sorted.emplace_back(static_cast<const char *>(key), static_cast<size_t>(length));
    }
    // string_view compares as unsigned bytes, as strcmp does.
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
      std::fprintf(stdout, "Method #%d: %.*s\n", static_cast<int>(i), static_cast<int>(sorted[i].size()),
                   sorted[i].data());
    std::fflush(stdout);
  } catch (...) {
    // Out of memory for the sorted copy: the info requests are already on their way.
  }
  return 0;
}

int32_t print_method_info(glintoEnv *, httprequest *, json_t *reply, void *) noexcept {
  if (!ok_reply(reply)) return -1;
  const json_t *method = json_object_get(reply, "method");
  if (json_is_object(method)) {
    std::fprintf(stderr, "\nMETHOD: %s signing=%d login=%d perms=%d\n", text(method, "name"),
                 JSON_getGenericInteger(method, "needssigning", 0), JSON_getGenericInteger(method, "needslogin", 0),
                 JSON_getGenericInteger(method, "requiredperms", 0));
    std::fprintf(stderr, "  RESPONSE: %s\nDESCRIPTION\n%s\nEXPLANATION:\n%s\n", text(method, "response"),
                 text(method, "description"), text(method, "explanation"));
  }
  if (const json_t *arguments = nested_array(reply, "arguments", "argument")) {
    for (size_t i = 0; i < json_array_size(arguments); ++i) {
      const json_t *argument = json_array_get(arguments, i);
      std::fprintf(stderr, "  ARG[%d] %s optional=%d : %s\n", static_cast<int>(i + 1), text(argument, "name"),
                   JSON_getGenericInteger(argument, "optional", 0), text(argument, "_content"));
    }
  }
  if (const json_t *errors = nested_array(reply, "errors", "error")) {
    for (size_t i = 0; i < json_array_size(errors); ++i) {
      const json_t *error = json_array_get(errors, i);
      const int32_t code = JSON_getGenericInteger(error, "code", -1);
      if (code < 0) continue;
      std::fprintf(stderr, "  ERR[%d] code=%d %s : %s\n", static_cast<int>(i + 1), code, text(error, "message"),
                   text(error, "_content"));
    }
  }
  return 0;
}

}  // namespace glinto::api

using namespace glinto::api;

extern "C" {

GLINTO_API httprequest *glinto_getMethods(glintoEnv *env) noexcept {
  return send(env, "glinto.reflection.getMethods", get(), print_method_list, nullptr);
}

GLINTO_API httprequest *glinto_getMethodInfo(glintoEnv *env, const char *methodName) noexcept {
  return send(env, "glinto.reflection.getMethodInfo", get(), print_method_info, nullptr,
              Text{"method_name", methodName});
}

}  // extern "C"
