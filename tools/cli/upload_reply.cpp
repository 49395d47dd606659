/*
 * Picks the upload's outcome out of the reply by text search, without a full XML parser. The rsp
 * tag decides first whether there is a reply at all; then each element is looked up from the start
 * of the body, so their order and nesting do not matter. Missing parts keep the defaults of
 * UploadReply.
 */
#include "upload_reply.h"

#include <cstdlib>

namespace glinto::cli {

namespace {

// Decodes in one pass: "&amp;lt;" gives '&' at i = 0, jumps to 5 and copies "lt;", so the result
// is "&lt;" and not "<". Entities outside the table pass unchanged.
std::string unescape(const std::string &s) {
  static const struct {
    const char *entity;
    char c;
  } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool replaced = false;
    if (s[i] == '&') {
      for (const auto &e : entities) {
        std::string_view name(e.entity);
        if (s.compare(i, name.size(), name) == 0) {
          out += e.c;
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += s[i++];
  }
  return out;
}

// The opening tag of element name ("<name" followed by a blank, "/" or ">"), as text
// between "<" and ">"; npos when missing.
size_t find_tag(const std::string &xml, const std::string &name, size_t from, std::string *tag) {
  // The match may be only a prefix: for "err", a tag named "error" has 'o' after it, so the search
  // moves on.
  for (size_t at = xml.find("<" + name, from); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
    size_t after = at + 1 + name.size();
    if (after < xml.size() &&
        (xml[after] == ' ' || xml[after] == '\t' || xml[after] == '\n' || xml[after] == '>' || xml[after] == '/')) {
      size_t end = xml.find('>', after);
      if (end == std::string::npos) return std::string::npos;
      *tag = xml.substr(at + 1, end - at - 1);
      return end + 1;
    }
  }
  return std::string::npos;
}

std::string attribute(const std::string &tag, const std::string &name) {
  for (char quote : {'"', '\''}) {
    // The leading blank keeps "code" from matching inside a longer name such as "errcode".
    std::string key = " " + name + "=" + quote;
    size_t at = tag.find(key);
    if (at == std::string::npos) continue;
    size_t start = at + key.size();
    size_t end = tag.find(quote, start);
    if (end != std::string::npos) return unescape(tag.substr(start, end - start));
  }
  return {};
}

// The text of element name, and its opening tag.
bool element(const std::string &xml, const std::string &name, std::string *text, std::string *tag) {
  size_t content = find_tag(xml, name, 0, tag);
  if (content == std::string::npos) return false;
  // A self-closing err element has no closing tag to find; its text is then empty, while the
  // attributes in tag remain usable.
  size_t end = xml.find("</" + name, content);
  *text = end == std::string::npos ? std::string() : unescape(xml.substr(content, end - content));
  size_t b = text->find_first_not_of(" \t\r\n");
  *text = b == std::string::npos ? std::string() : text->substr(b, text->find_last_not_of(" \t\r\n") - b + 1);
  return true;
}

}  // namespace

UploadReply parse_upload_reply(const std::string &body) {
  UploadReply reply;
  std::string tag, text;
  if (find_tag(body, "rsp", 0, &tag) == std::string::npos) return reply;
  reply.parsed = true;
  reply.ok = attribute(tag, "stat") == "ok";
  if (element(body, "photoid", &text, &tag)) {
    reply.photo_id = text;
    reply.duplicate = attribute(tag, "duplicate") == "1";
  }
  if (element(body, "ticketid", &text, &tag)) reply.ticket_id = text;
  if (element(body, "err", &text, &tag)) {
    std::string code = attribute(tag, "code");
    // Without a code attribute the value is -1; atoi turns text that does not start with a number
    // into 0.
    reply.error_code = code.empty() ? -1 : std::atoi(code.c_str());
    reply.error_message = attribute(tag, "msg");
  }
  return reply;
}

}  // namespace glinto::cli
