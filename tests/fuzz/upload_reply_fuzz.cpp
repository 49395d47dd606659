// The library's reader of the form upload's XML reply, over any bytes: with their length
// and as a NUL-terminated text.
#include <glinto/upload/reply.h>

#include <cstring>
#include <string>

namespace {

// What it reports comes from the body, so it is never longer than it.
void check(const glintoUploadReply *reply, size_t size) {
  for (const char *text : {glintoUploadReply_getPhotoId(reply), glintoUploadReply_getTicketId(reply),
                           glintoUploadReply_getErrorMessage(reply)})
    if (text && std::strlen(text) > size) __builtin_trap();
  // A body that is no reply reports nothing.
  if (!reply && (glintoUploadReply_isOk(reply) || glintoUploadReply_getErrorCode(reply) != -1)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 20) return 0;
  std::string body(reinterpret_cast<const char *>(data), size);
  glintoUploadReply *sized = glintoParseUploadReply(body.data(), static_cast<int32_t>(size));
  check(sized, size);
  glintoUploadReply_release(sized);
  glintoUploadReply *text = glintoParseUploadReply(body.c_str(), -1);
  check(text, std::strlen(body.c_str()));
  glintoUploadReply_release(text);
  return 0;
}
