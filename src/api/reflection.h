// The reply callbacks of the two method-reflection builders, which print rather than hand the
// reply on. Exposed for tests; the exported builders are in <glinto/api/sharing.h>.
#pragma once

#include <cstdint>

#include <glinto/client/call.h>

namespace glinto::api {

// "glinto.reflection.getMethods": starts glinto_getMethodInfo for every method named, then prints
// the names, sorted byte-wise, to standard output as "Method #<index from 0>: <name>".
// -1 when the reply is not an ok object or has no "methods" object, else 0.
int32_t print_method_list(glintoEnv *env, httprequest *request, json_t *reply, void *userData) noexcept;

// "glinto.reflection.getMethodInfo": the method, its arguments and its errors (those with a code
// of 0 or more) to standard error. -1 when the reply is not an ok object, else 0.
int32_t print_method_info(glintoEnv *env, httprequest *request, json_t *reply, void *userData) noexcept;

}  // namespace glinto::api
