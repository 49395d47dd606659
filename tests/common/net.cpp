/*
 * Picks loopback ports, checks through /proc whether a process listens on one, and makes single
 * blocking HTTP requests. A fixture can take ports from free_ports(), start its server on them and
 * poll listening_on() until the server is up. Nothing is shared between calls, and failures come
 * back as an empty vector, false or HttpReply::error.
 */
#include "common/net.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace glinto::test {
namespace {

// Owns one descriptor and closes it on every return path. A moved-from Fd holds -1, so the
// descriptor is closed once.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  Fd(Fd &&o) noexcept : fd(o.fd) { o.fd = -1; }
};

sockaddr_in loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Inodes of the sockets listening on 127.0.0.1:port (or on any address at that port).
std::set<unsigned long> listening_inodes(uint16_t port) {
  std::set<unsigned long> inodes;
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);  // column titles
  char want_local[16], want_any[16];
  std::snprintf(want_local, sizeof want_local, "0100007F:%04X", port);
  std::snprintf(want_any, sizeof want_any, "00000000:%04X", port);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
    unsigned long inode = 0;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    // State 0A is LISTEN. Connected sockets on the same local port have other states and are left
    // out.
    if (state == "0A" && (local == want_local || local == want_any)) inodes.insert(inode);
  }
  return inodes;
}

}  // namespace

std::vector<uint16_t> free_ports(size_t count) {
  std::vector<Fd> held;
  std::vector<uint16_t> ports;
  for (size_t i = 0; i < count; ++i) {
    Fd s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (s.fd < 0) return {};
    sockaddr_in a = loopback(0);
    // Binding to port 0 lets the kernel choose, and getsockname() then writes the chosen port into
    // a.
    socklen_t len = sizeof a;
    if (::bind(s.fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::getsockname(s.fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
      return {};
    ports.push_back(ntohs(a.sin_port));
    held.push_back(std::move(s));  // held open until all are chosen, so they differ
  }
  return ports;
}

// Joins two views of /proc: the inodes listening on the port, and the sockets that pid has open.
// Only pid's own descriptors count, so a socket held just by a child process gives false.
bool listening_on(pid_t pid, uint16_t port) {
  auto inodes = listening_inodes(port);
  if (inodes.empty()) return false;
  std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR *d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent *e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    char target[64];
    std::string link = dir + "/" + e->d_name;
    ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    // readlink() does not terminate the string, which is why one byte of target was kept back.
    target[n] = '\0';
    unsigned long inode = 0;
    // A socket descriptor links to text such as "socket:[12345]"; files and pipes do not match the
    // format.
    if (std::sscanf(target, "socket:[%lu]", &inode) == 1 && inodes.count(inode)) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

HttpReply loopback_http(uint16_t port, std::string_view method, std::string_view target, std::string_view body,
                        std::chrono::milliseconds timeout) {
  HttpReply reply;
  Fd s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (s.fd < 0) {
    reply.error = std::string("socket: ") + std::strerror(errno);
    return reply;
  }
  timeval tv{};
  // 1500 ms becomes 1 s and 500000 µs. The limit applies to each blocking call, not to the whole
  // exchange, and a timeout of 0 means waiting without limit.
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in a = loopback(port);
  if (::connect(s.fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
    reply.error = "connect to port " + std::to_string(port) + ": " + std::strerror(errno);
    return reply;
  }
  std::string request = std::string(method) + " " + std::string(target) +
                        " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
  for (size_t sent = 0; sent < request.size();) {
    // send() may take only part of the request, so the loop goes on from sent. MSG_NOSIGNAL turns
    // a closed connection into an error instead of a SIGPIPE that would end the test.
    ssize_t n = ::send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reply.error = std::string("send: ") + std::strerror(errno);
      return reply;
    }
    sent += static_cast<size_t>(n);
  }
  std::string raw;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reply.error = std::string("recv: ") + std::strerror(errno);
      return reply;
    }
    // The server closing the connection marks the end of the reply; Content-Length is not
    // consulted.
    if (n == 0) break;
    raw.append(buffer, static_cast<size_t>(n));
  }
  size_t end = raw.find("\r\n\r\n");
  // The version numbers are matched but not stored, so "HTTP/1.0 200 OK" counts as one conversion
  // and sets status to 200.
  if (end == std::string::npos || std::sscanf(raw.c_str(), "HTTP/%*d.%*d %d", &reply.status) != 1) {
    reply.status = 0;
    reply.error = "malformed reply";
    return reply;
  }
  // end + 2 keeps the line break of the last header, and end + 4 skips the blank line as well.
  reply.headers = raw.substr(0, end + 2);
  reply.body = raw.substr(end + 4);
  return reply;
}

}  // namespace glinto::test
