// The form upload's XML reply, read for the few elements the service puts in it. Not a
// general XML parser: the reply is one flat <rsp> element, and entities are the five
// predefined ones.
#include <glinto/upload/reply.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

// Filled once by parse and only read after that, so the strings handed out by the getters stay
// valid until the reply is released. The has_ flags let a getter return null for something the
// reply did not contain.
struct glintoUploadReply {
  bool ok = false;
  bool duplicate = false;
  bool has_photo = false, has_ticket = false, has_message = false;
  // Stays -1 when there is no err element or its code is not a usable number.
  int32_t error_code = -1;
  std::string photo_id, ticket_id, error_message;
};

namespace glinto::upload {
namespace {

// A single pass that never looks at its own output again, so "&amp;lt;" becomes "&lt;" and not
// "<". An ampersand that starts none of the five entities is copied as it is.
std::string unescape(std::string_view s) {
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool replaced = false;
    if (s[i] == '&') {
      for (const auto &e : kEntities) {
        // substr shortens itself at the end of the text, so an entity that is cut off there simply
        // fails to match.
        if (s.substr(i, e.entity.size()) == e.entity) {
          out += e.c;
          i += e.entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += s[i++];
  }
  return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The opening tag of element name, as the text between "<" and ">"; the position after
// it, or npos when there is none.
size_t find_tag(std::string_view xml, std::string_view name, std::string_view *tag) {
  std::string open = "<" + std::string(name);
  for (size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
    size_t after = at + open.size();
    // The name has to end here; otherwise a search for "err" would stop at "<errors>".
    if (after < xml.size() && (is_blank(xml[after]) || xml[after] == '>' || xml[after] == '/')) {
      size_t end = xml.find('>', after);
      if (end == std::string_view::npos) return std::string_view::npos;
      *tag = xml.substr(at + 1, end - at - 1);
      // For "<photoid>123</photoid>" the tag is "photoid" and the result is 9, the position of the
      // "1". For a self-closing element the tag keeps its trailing "/", which element() looks for.
      return end + 1;
    }
  }
  return std::string_view::npos;
}

// An attribute's unescaped value; false when the tag lacks it.
bool attribute(std::string_view tag, std::string_view name, std::string *value) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // Only a match after a blank can be an attribute name. This passes over the element's own name
    // at position 0 and the tails of longer names.
    if (at == 0 || !is_blank(tag[at - 1])) continue;
    size_t i = at + name.size();
    while (i < tag.size() && is_blank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && is_blank(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return false;
    *value = unescape(tag.substr(i + 1, end - i - 1));
    return true;
  }
  return false;
}

// The trimmed text of element name and its opening tag; false when it is missing.
bool element(std::string_view xml, std::string_view name, std::string *text, std::string_view *tag) {
  size_t content = find_tag(xml, name, tag);
  if (content == std::string_view::npos) return false;
  text->clear();
  // A self-closing element counts as found, with empty text and its attributes still readable
  // through tag.
  if (!tag->empty() && tag->back() == '/') return true;  // <name .../>
  size_t end = xml.find("</" + std::string(name), content);
  // Without a closing tag the element also counts as found but its text stays empty, so parse
  // reports no photo or ticket for it.
  if (end == std::string_view::npos) return true;
  std::string_view inner = xml.substr(content, end - content);
  // The blanks are trimmed before unescaping: " 123 " gives b = 1 and e = 4, hence "123".
  size_t b = 0, e = inner.size();
  while (b < e && is_blank(inner[b])) ++b;
  while (e > b && is_blank(inner[e - 1])) --e;
  *text = unescape(inner.substr(b, e - b));
  return true;
}

// Elements are looked for independently, so their order does not matter and a missing one leaves
// its defaults. May throw when memory runs out, leaving the reply half filled; the caller then
// deletes it.
void parse(std::string_view body, glintoUploadReply *reply) {
  std::string_view tag;
  std::string text, value;
  find_tag(body, "rsp", &tag);
  // A missing stat attribute counts as not ok, as does any value other than exactly "ok".
  reply->ok = attribute(tag, "stat", &value) && value == "ok";
  if (element(body, "photoid", &text, &tag)) {
    reply->has_photo = !text.empty();
    reply->photo_id = text;
    // The attribute sits on the photoid tag itself, which element() has just left in tag.
    reply->duplicate = attribute(tag, "duplicate", &value) && value == "1";
  }
  if (element(body, "ticketid", &text, &tag)) {
    reply->has_ticket = !text.empty();
    reply->ticket_id = text;
  }
  if (element(body, "err", &text, &tag)) {
    if (attribute(tag, "code", &value) && !value.empty()) {
      char *end = nullptr;
      long code = std::strtol(value.c_str(), &end, 10);
      // The whole value must be a number from 0 up: "105" is stored, while "12x" and "-5" leave
      // the code at -1.
      if (*end == '\0' && code >= 0 && code <= INT32_MAX) reply->error_code = static_cast<int32_t>(code);
    }
    // A msg that is present but empty still counts as a message, unlike an empty photo or ticket
    // id.
    reply->has_message = attribute(tag, "msg", &reply->error_message);
  }
}

}  // namespace
}  // namespace glinto::upload

extern "C" {

// A negative length means that body ends with a zero byte; otherwise exactly length bytes are read
// and no terminator is needed. Null comes back for a null body, for a text without an rsp tag and
// when memory runs out. A reply that reports an error is still returned as an object. The caller
// releases the result.
GLINTO_API glintoUploadReply *glintoParseUploadReply(const char *body, int32_t length) noexcept {
  if (!body) return nullptr;
  std::string_view text(body, length < 0 ? std::strlen(body) : static_cast<size_t>(length));
  std::string_view tag;
  if (glinto::upload::find_tag(text, "rsp", &tag) == std::string_view::npos) return nullptr;
  auto *reply = new (std::nothrow) glintoUploadReply;
  if (!reply) return nullptr;
  try {
    glinto::upload::parse(text, reply);
  } catch (...) {
    delete reply;
    return nullptr;
  }
  return reply;
}

// Accepts null, as delete does. Strings obtained from the reply are invalid afterwards.
GLINTO_API void glintoUploadReply_release(glintoUploadReply *reply) noexcept { delete reply; }

GLINTO_API int32_t glintoUploadReply_isOk(const glintoUploadReply *reply) noexcept {
  return reply && reply->ok ? 1 : 0;
}

GLINTO_API const char *glintoUploadReply_getPhotoId(const glintoUploadReply *reply) noexcept {
  return reply && reply->has_photo ? reply->photo_id.c_str() : nullptr;
}

GLINTO_API const char *glintoUploadReply_getTicketId(const glintoUploadReply *reply) noexcept {
  return reply && reply->has_ticket ? reply->ticket_id.c_str() : nullptr;
}

GLINTO_API int32_t glintoUploadReply_isDuplicate(const glintoUploadReply *reply) noexcept {
  return reply && reply->duplicate ? 1 : 0;
}

// A null reply gives the same -1 as a reply without a usable code.
GLINTO_API int32_t glintoUploadReply_getErrorCode(const glintoUploadReply *reply) noexcept {
  return reply ? reply->error_code : -1;
}

GLINTO_API const char *glintoUploadReply_getErrorMessage(const glintoUploadReply *reply) noexcept {
  return reply && reply->has_message ? reply->error_message.c_str() : nullptr;
}

}  // extern "C"
