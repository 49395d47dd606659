// The command-line client's reader of the form upload's XML reply, over any bytes.
#include <string>

#include "upload_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string body(reinterpret_cast<const char *>(data), size);
  glinto::cli::UploadReply reply = glinto::cli::parse_upload_reply(body);
  // What it reports comes from the body: never longer than it.
  if (reply.photo_id.size() > size || reply.ticket_id.size() > size || reply.error_message.size() > size)
    __builtin_trap();
  if (reply.ok && !reply.parsed) __builtin_trap();
  return 0;
}
