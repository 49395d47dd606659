// Real servers on loopback for tests, each an RAII fixture that starts its server on ephemeral
// ports and stops it (the whole process group) when destroyed:
//   TestHttpServer  tools/testserver/testserver.py, the engine's scriptable HTTP/1.1 peer
//   Nginx           nginx: TLS with HTTP/2, gzip, keep-alive, a static directory; plain HTTP too
//   Tinyproxy       an HTTP proxy, optionally with Basic credentials
//   Dante           a SOCKS4/SOCKS5 proxy, optionally with SOCKS5 username/password
// A fixture that could not start tells why; GLINTO_REQUIRE_SERVER turns that into a failure, or a
// skip when the program is missing and GLINTO_ALLOW_SKIP=1, or when the feature cannot work here.
//
//   glinto::test::TestHttpServer server;
//   GLINTO_REQUIRE_SERVER(server);
//   ... request server.url("/echo?a=1") ...
//   auto log = server.log();  // what arrived, as the server saw it
//
// To share one TestHttpServer across a suite, derive the fixture from SharedHttpServerTest (below).
// ctest runs every test in a process of its own, so sharing saves time only when the test program
// runs whole.
#pragma once

#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/net.h"
#include "common/pattern.h"
#include "common/subprocess.h"
#include "common/tempdir.h"
#include "support/owned.h"

namespace glinto::test {

using JsonPtr = glinto::OwnedJson;

// The source tree (GLINTO_SOURCE_DIR from the environment, else the one this was built from).
std::string source_dir();

// Whether a missing server program may skip tests instead of failing them (GLINTO_ALLOW_SKIP=1).
bool skip_allowed();

struct TestCerts;

class ServerFixture {
 public:
  enum class State { running, failed, skipped };
  State state() const { return state_; }
  bool ok() const { return state_ == State::running; }
  // Why the server is not running; empty while it runs.
  const std::string &error() const { return error_; }

 protected:
  ServerFixture() = default;
  ~ServerFixture() = default;
  void set_running() {
    state_ = State::running;
    error_.clear();
  }
  void set_failed(std::string message) {
    state_ = State::failed;
    error_ = std::move(message);
  }
  // A program that is not installed: a skip only when skip_allowed(), else a failure.
  void set_missing(const std::string &program, const std::string &package);
  // Something this machine or user cannot do (not a fault of the code under test): a skip.
  void set_skipped(std::string message) {
    state_ = State::skipped;
    error_ = std::move(message);
  }
  // test_certs(), or null with the state set to why there are none.
  const TestCerts *require_certs();

 private:
  State state_ = State::failed;
  std::string error_ = "not started";
};

#define GLINTO_REQUIRE_SERVER(fixture)                                                                             \
  do {                                                                                                             \
    const ::glinto::test::ServerFixture &glinto_server_ = (fixture);                                               \
    if (glinto_server_.state() == ::glinto::test::ServerFixture::State::skipped)                                   \
      GTEST_SKIP() << glinto_server_.error();                                                                      \
    if (glinto_server_.state() != ::glinto::test::ServerFixture::State::running) FAIL() << glinto_server_.error(); \
  } while (0)

// A throw-away PKI made with the openssl command line (tools/fixtures/make-certs.sh): a CA, a
// server certificate for 127.0.0.1 and localhost signed by it, one signed by it for another host
// name, and a self-signed one. Generated once per process into a directory removed at exit.
struct TestCerts {
  std::string dir;
  std::string ca_cert, ca_key;
  std::string server_cert, server_key;
  std::string wrong_host_cert, wrong_host_key;
  std::string self_signed_cert, self_signed_key;
};
// Null when generation failed; *error then says why (and *missing whether openssl is absent).
const TestCerts *test_certs(std::string *error = nullptr, bool *missing = nullptr);

// Case-insensitive lookup in a [[name, value], ...] list, as the test server reports headers.
std::optional<std::string> find_header(const json_t *headers, std::string_view name);

// The endpoints (/echo, /upload, /bytes, /text, /status/N, /cookies..., /reset, /hangup) and the
// query parameters that shape any response (status, delay, header, compress, framing, trickle,
// stall, truncate, reset, close, expect, read_trickle) are described at the top of
// tools/testserver/testserver.py.
class TestHttpServer : public ServerFixture {
 public:
  struct Options {
    bool tls = false;      // HTTPS with test_certs()'s server certificate (HTTP/1.1 over TLS)
    bool verbose = false;  // the server logs each request to its log file
  };
  TestHttpServer() : TestHttpServer(Options{}) {}
  explicit TestHttpServer(Options options);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer &) = delete;
  TestHttpServer &operator=(const TestHttpServer &) = delete;

  uint16_t port() const { return port_; }
  // Plain HTTP port for the control endpoints (the same as port() without TLS).
  uint16_t control_port() const { return control_port_; }
  bool tls() const { return tls_; }
  // "http://127.0.0.1:N" or "https://127.0.0.1:N".
  std::string base_url() const;
  // base_url() followed by path_and_query, which starts with '/'.
  std::string url(std::string_view path_and_query) const;
  // The CA that signed the TLS certificate (empty without TLS).
  std::string ca_file() const;

  // The requests received so far, in arrival order: a JSON array of objects with "index",
  // "method", "path", "query", "target", "version", "headers" ([[name, value], ...]),
  // "connection" (serial number of the TCP connection), "connection_request" (1 for the first
  // request on it), "client_port", "tls", "expect_100", "sent_100", "body_size", "body_sha1",
  // "body_md5", "body_complete", "body_kept", "response_sent" (the whole answer, as the query
  // shaped it, has been written). Null when the log cannot be fetched (see
  // last_error()).
  JsonPtr log() const;
  bool reset_log() const;
  // The raw body of request index as received (kept up to a total of 512 MiB per server).
  std::optional<std::string> logged_body(size_t index) const;
  const std::string &last_error() const { return last_error_; }
  // The server's stderr, for diagnostics.
  std::string server_output() const;

 private:
  void start(const Options &options);
  TempDir dir_{"glinto-testserver"};
  Subprocess process_;
  uint16_t port_ = 0, control_port_ = 0;
  bool tls_ = false;
  mutable std::string last_error_;
};

// A fixture whose tests share one TestHttpServer, started for the suite; each test begins with
// the server required and its request log empty. A derived SetUp() calls this one first and
// returns when IsSkipped() || HasFatalFailure().
class SharedHttpServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<TestHttpServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*server_);
    server_->reset_log();
  }
  static std::string url(const std::string &path) { return server_->url(path); }

  static inline std::unique_ptr<TestHttpServer> server_;
};

class Nginx : public ServerFixture {
 public:
  Nginx();
  ~Nginx();
  Nginx(const Nginx &) = delete;
  Nginx &operator=(const Nginx &) = delete;

  // TLS with the CA-signed certificate for 127.0.0.1 and localhost; ALPN offers h2 and http/1.1.
  std::string https_url(std::string_view path = "/") const;
  // The same server by the name localhost.
  std::string https_localhost_url(std::string_view path = "/") const;
  // TLS with a CA-signed certificate for another host name: verification must fail.
  std::string wrong_host_url(std::string_view path = "/") const;
  // TLS with a self-signed certificate: verification must fail.
  std::string self_signed_url(std::string_view path = "/") const;
  // Plain HTTP/1.1.
  std::string http_url(std::string_view path = "/") const;
  uint16_t https_port() const { return ports_.size() == 4 ? ports_[0] : 0; }
  uint16_t wrong_host_port() const { return ports_.size() == 4 ? ports_[1] : 0; }
  uint16_t self_signed_port() const { return ports_.size() == 4 ? ports_[2] : 0; }
  uint16_t http_port() const { return ports_.size() == 4 ? ports_[3] : 0; }
  std::string ca_file() const;

  // Every listener serves this directory; .txt and .json files are gzipped for clients that
  // accept it, other files are sent with their Content-Length. /_status/204, /_status/404 and
  // /_status/500 answer with those codes.
  std::string static_dir() const { return dir_.file("www"); }
  // Writes static_dir()/relative (sub-directories created); false on failure.
  bool put_file(std::string_view relative, std::string_view bytes) const;
  std::string error_log() const;
  std::string access_log() const;

 private:
  void start();
  TempDir dir_{"glinto-nginx"};
  Subprocess process_;
  std::vector<uint16_t> ports_;
};

struct ProxyCredentials {
  std::string user;
  std::string password;
};

class Tinyproxy : public ServerFixture {
 public:
  // An open proxy for loopback clients.
  Tinyproxy() : Tinyproxy(std::nullopt) {}
  // A proxy that wants Proxy-Authorization: Basic with these credentials. Tinyproxy answers a
  // request without credentials with 407, but one with wrong credentials with 401.
  explicit Tinyproxy(std::optional<ProxyCredentials> credentials);
  ~Tinyproxy();
  Tinyproxy(const Tinyproxy &) = delete;
  Tinyproxy &operator=(const Tinyproxy &) = delete;

  std::string host() const { return "127.0.0.1"; }
  uint16_t port() const { return port_; }
  // "http://127.0.0.1:N".
  std::string url() const;
  const std::optional<ProxyCredentials> &credentials() const { return credentials_; }
  // Tinyproxy's log (connections and requests it handled).
  std::string log() const;

 private:
  void start();
  TempDir dir_{"glinto-tinyproxy"};
  Subprocess process_;
  uint16_t port_ = 0;
  std::optional<ProxyCredentials> credentials_;
};

class Dante : public ServerFixture {
 public:
  // SOCKS4 and SOCKS5 without authentication, for loopback clients and destinations.
  Dante() : Dante(std::nullopt) {}
  // SOCKS5 with username/password only. Dante checks these against system accounts; the
  // fixture provides them in a private mount namespace, which needs root: otherwise skipped.
  explicit Dante(std::optional<ProxyCredentials> credentials);
  ~Dante();
  Dante(const Dante &) = delete;
  Dante &operator=(const Dante &) = delete;

  std::string host() const { return "127.0.0.1"; }
  uint16_t port() const { return port_; }
  // "socks4://127.0.0.1:N" and "socks5://127.0.0.1:N".
  std::string socks4_url() const;
  std::string socks5_url() const;
  const std::optional<ProxyCredentials> &credentials() const { return credentials_; }
  // Process group of the server (its main process and workers), 0 when not running.
  pid_t process_group() const { return process_.pid() > 0 ? process_.pid() : 0; }
  std::string log() const;

 private:
  void start();
  TempDir dir_{"glinto-dante"};
  Subprocess process_;
  uint16_t port_ = 0;
  std::optional<ProxyCredentials> credentials_;
};

}  // namespace glinto::test
