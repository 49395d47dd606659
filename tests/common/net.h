// Loopback helpers for fixtures: free ports, "is this process listening yet", and a minimal
// HTTP/1.0 client for servers' control endpoints (not libcurl, which is the engine's to set up).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glinto::test {

// count distinct ports that were free on 127.0.0.1 a moment ago (bound to port 0, then
// closed); empty on failure. Another process may take one before the caller binds it, so
// callers retry a server start that fails.
std::vector<uint16_t> free_ports(size_t count);

// True when process pid holds a socket listening on 127.0.0.1:port (read from /proc).
bool listening_on(pid_t pid, uint16_t port);

struct HttpReply {
  int status = 0;       // 0 when no reply arrived
  std::string headers;  // the header block, status line included
  std::string body;
  std::string error;  // why there is no reply
};

// One HTTP/1.0 request to 127.0.0.1:port, read until the server closes the connection.
HttpReply loopback_http(uint16_t port, std::string_view method, std::string_view target, std::string_view body = {},
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace glinto::test
