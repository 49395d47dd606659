// Reply natives of any response type: the reply's status fields, and facts about the
// request (its flags, URL, parameters and response headers).
#include <glinto/model/reply.h>
#include <glinto/http/request.h>
#include <glinto/http/urlparams.h>

#include <strings.h>

#include <cstring>

#include "jni/natives.h"
#include "jni/response.h"
#include "jni/strings.h"
#include "support/owned.h"

using glinto::jni::CallRecord;
using glinto::jni::JavaString;
using glinto::jni::new_java_string;

namespace {

// False for the terminating zero too, which is what stops the skipping loop below at the end of a
// line.
bool separator(char c) noexcept { return c == ' ' || c == ':' || c == '\t'; }

}  // namespace

extern "C" {

jint native_isRequestCancelled(JNIEnv *, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  // A refused handle also reads 0, so 0 does not prove that the request is still live.
  return record ? httprequest_cancelled(record.request()) : 0;
}

jint native_isRequestFailedFileRead(JNIEnv *, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  return record ? httprequest_failedfileread(record.request()) : 0;
}

jint native_getImportRemainingCount(JNIEnv *, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  // -1 stands for a refused handle as well as for a reply that was not JSON or did not decode.
  return record && record.reply() ? glintoGetImportRemainingCount(record.reply()) : -1;
}

jstring native_getStat(JNIEnv *env, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  return record ? new_java_string(env, glintoGetResultStat(record.reply())) : nullptr;
}

jstring native_getMessage(JNIEnv *env, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  return record ? new_java_string(env, glintoGetResultMessage(record.reply())) : nullptr;
}

jint native_getCode(JNIEnv *, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  return record && record.reply() ? glintoGetResultCode(record.reply()) : -1;
}

jstring native_responseGetUrl(JNIEnv *env, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  return record ? new_java_string(env, httprequest_geturl(record.request())) : nullptr;
}

// The value of the first response header line named name (in any case), followed by a
// space, colon or tab; the value begins after every separator that follows.
jstring native_responseGetFirstResponseHeader(JNIEnv *env, jobject, jlong handle, jstring name) noexcept {
  // The pin has to outlast the loop, since the header lines are read from the request it holds.
  CallRecord record(handle);
  if (!record) return nullptr;
  JavaString wanted(env, name);
  if (!wanted.ok() || !wanted.c_str()) return nullptr;
  // Counted in bytes, to match strlen and the byte-wise comparison.
  const size_t n = wanted.bytes().size();
  for (int32_t i = 0;; i++) {
    const char *line = httprequest_getresponseheaderline(record.request(), i);
    if (!line) return nullptr;
    // The length test comes first so that line[n] is a real character and not the terminator. For
    // the name "content-type" n is 12, and "Content-Type: image/png" passes with ':' at index 12.
    // The name "Content" has n = 7 and finds '-' there, so that line is skipped and the search
    // goes on.
    if (std::strlen(line) <= n || strncasecmp(line, wanted.c_str(), n) != 0 || !separator(line[n])) continue;
    // In the same example this points at ": image/png", and skipping the colon and the space
    // leaves "image/png". A line with nothing but separators after the name gives an empty string,
    // not null.
    const char *value = line + n;
    while (separator(*value)) value++;
    return new_java_string(env, value);
  }
}

jstring native_responseGetParams(JNIEnv *env, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  if (!record) return nullptr;
  // The formatted text is owned here and freed on return, after the Java string has been made from
  // it.
  glinto::OwnedText text(urlparams_format(httprequest_getParams(record.request())));
  return new_java_string(env, text.get());
}

}  // extern "C"
