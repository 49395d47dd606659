// The form upload's reply: a small XML document, <rsp stat="ok"><photoid>ID</photoid></rsp>
// (or <ticketid> for an asynchronous upload, duplicate="1" when the service kept an
// earlier copy), or <rsp stat="fail"><err code="N" msg="..."/></rsp>.
#pragma once

#include <string>

namespace glinto::cli {

struct UploadReply {
  bool parsed = false;  // an <rsp> element was found
  bool ok = false;
  std::string photo_id, ticket_id;
  bool duplicate = false;
  int error_code = -1;
  std::string error_message;
};

UploadReply parse_upload_reply(const std::string &body);

}  // namespace glinto::cli
