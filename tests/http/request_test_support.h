// Small helpers shared by the request tests: owning handles, upload channels.
#pragma once

#include <glinto/support/channel.h>
#include <glinto/http/request.h>
#include <jansson.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/log_capture.h"
#include "common/servers.h"
#include "support/owned.h"

namespace glinto::test::request {

using Request = glinto::Owned<&httprequest_release>;

inline Request make(const std::string &url) { return Request(httprequest_create(url.c_str())); }

// A readable channel over a copy of text, with its length declared.
inline Nchannel *bytes_channel(std::string_view text) {
  void *copy = Nmem_malloc(static_cast<uint32_t>(text.size()));
  std::memcpy(copy, text.data(), text.size());
  Nchannel *channel = NchannelInitByteArray(copy, static_cast<int32_t>(text.size()));
  NchannelSetLength(channel, static_cast<int64_t>(text.size()));
  return channel;
}

// A channel that declares 10 bytes but ends after `delivered`.
inline Nchannel *short_channel(int32_t delivered) {
  auto *left = static_cast<int32_t *>(Nmem_malloc(sizeof(int32_t)));
  *left = delivered;
  auto read = [](Nchannel *c, void *destination, int32_t capacity) -> int32_t {
    auto *remaining = static_cast<int32_t *>(NchannelGetEngine(c));
    int32_t n = std::min(capacity, *remaining);
    if (n <= 0) return -1;  // the end
    std::memset(destination, 'u', static_cast<size_t>(n));
    *remaining -= n;
    return n;
  };
  auto close = [](Nchannel *c) -> int32_t {
    Nmem_free(NchannelGetEngine(c));
    return 0;
  };
  Nchannel *channel = NchannelInitGeneric("short", left, read, nullptr, nullptr, close);
  NchannelSetLength(channel, 10);
  return channel;
}

// The body of a 200 answer decoded as JSON (null otherwise).
inline JsonPtr fetch_json(httprequest *r) {
  int32_t length = 0;
  const char *body = httprequest_getRequest(nullptr, r, &length);
  if (!body) return nullptr;
  return JsonPtr(json_loadb(body, static_cast<size_t>(length), 0, nullptr));
}

inline std::vector<std::string> header_lines(const httprequest *r) {
  std::vector<std::string> lines;
  for (int32_t i = 0; const char *line = httprequest_getresponseheaderline(r, i); i++) lines.emplace_back(line);
  return lines;
}

// The value of the last collected header line with that name, or "".
inline std::string header_value(const httprequest *r, std::string_view name) {
  std::string value;
  for (const std::string &line : header_lines(r)) {
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.c_str(), std::string(name).c_str(), name.size()) == 0)
      value = line.substr(line.find_first_not_of(' ', name.size() + 1));
  }
  return value;
}

using glinto::test::LogCapture;

}  // namespace glinto::test::request
