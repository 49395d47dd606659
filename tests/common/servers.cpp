/*
 * Starts the servers that tests talk to, and makes the certificates they share. Each fixture's
 * constructor runs start(), which checks for the needed programs, launches the child and ends by
 * marking the fixture running, failed or skipped. Nginx, Tinyproxy and Dante are given their ports
 * and go through launch(), which polls until they listen; the Python test server picks its own
 * ports and reports them on a line of output. Certificates are made once per process, on first
 * use, and destructors stop the children.
 */
#include "common/servers.h"

#include <sys/wait.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace glinto::test {
namespace {

using namespace std::chrono_literals;

// With both limits used up, launch() takes about 75 s (5 attempts of 15 s) before it gives up.
constexpr int kStartAttempts = 5;
constexpr auto kStartTimeout = 15s;

// The end of a log usually holds the reason for a failure. "..." marks a cut, so a text of 2500
// characters loses its first 500.
std::string tail(const std::string &text, size_t max = 2000) {
  return text.size() <= max ? text : "..." + text.substr(text.size() - max);
}

std::string fixture_script(const char *name) { return source_dir() + "/tools/fixtures/" + name; }

// Starts a server on freshly chosen ports until it listens on all of them, retrying when it
// exits early (another process took a port between our probe and its bind) or does not come up.
bool launch(const std::string &name, Subprocess &process, size_t port_count,
            const std::function<std::vector<std::string>(const std::vector<uint16_t> &)> &make_argv,
            const std::string &output_path, std::vector<uint16_t> &ports, std::string &error) {
  // On failure error describes the last attempt, since each one overwrites it. ports holds that
  // attempt's choice too, so callers must not use it unless launch() returned true.
  for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
    ports = free_ports(port_count);
    if (ports.size() != port_count) {
      error = "no free loopback ports";
      continue;
    }
    Subprocess::Options options;
    // The command line is rebuilt for each attempt because the ports change.
    options.argv = make_argv(ports);
    options.output_path = output_path;
    options.capture_stdout = false;
    std::string why;
    if (!process.start(options, &why)) {
      error = why;
      // Failing to start the program at all has nothing to do with ports, so it is not retried.
      return false;
    }
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
      bool all = true;
      // Only descriptors of process.pid() itself are looked at. A wrapper script therefore has to
      // become the server with exec; a server run as its child would never be seen listening.
      // After the first port that is not ready, the others are not checked in this round.
      for (uint16_t port : ports) all = all && listening_on(process.pid(), port);
      // running() is asked after the ports, so a server that bound them and then died is not
      // reported as started.
      if (all && process.running()) return true;
      if (!process.running()) {
        // The process is already gone; stop() is called for its wait status.
        int status = process.stop();
        error = name + " exited during start-up (wait status " + std::to_string(status) + ")";
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        // Stopped before the next attempt, which reuses the same Subprocess.
        process.stop();
        error = name + " did not listen within " + std::to_string(kStartTimeout.count()) + " s";
        break;
      }
      std::this_thread::sleep_for(5ms);
    }
    error += "; output:\n" + tail(read_file(output_path));
  }
  return false;
}

// The outcome of making the certificates. certs holds paths inside dir, so the two have to live
// and move together. missing tells an absent openssl, which may be skipped, from a real failure.
struct CertState {
  TempDir dir{"glinto-certs"};
  TestCerts certs;
  std::string error;
  bool missing = false;
  bool ok = false;
};

CertState make_certs() {
  CertState state;
  if (Subprocess::find_program("openssl").empty()) {
    // Only the program's name: require_certs() words the message itself when missing is set.
    state.error = "openssl";
    state.missing = true;
    return state;
  }
  if (!state.dir.ok()) {
    state.error = "cannot create a temporary directory for the test certificates";
    return state;
  }
  Subprocess process;
  Subprocess::Options options;
  options.argv = {"/bin/sh", fixture_script("make-certs.sh"), state.dir.path()};
  options.output_path = state.dir.file("make-certs.log");
  options.capture_stdout = false;
  options.stdin_pipe = false;
  std::string why;
  if (!process.start(options, &why)) {
    state.error = why;
    return state;
  }
  // The script is expected to end by itself, so this loop waits for its exit, for at most 60 s.
  auto deadline = std::chrono::steady_clock::now() + 60s;
  while (process.running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  // Gives the wait status of a finished script, and ends one that is still running at the
  // deadline.
  int status = process.stop(0ms);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first. The message
  // shows the raw status: on Linux, exit code 1 appears as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.error =
        "make-certs.sh failed (wait status " + std::to_string(status) + "): " + tail(read_file(options.output_path));
    return state;
  }
  const std::string &d = state.dir.path();
  // The values are matched by position, so they must follow the order of the fields in TestCerts,
  // and the names must be those that make-certs.sh writes.
  state.certs = TestCerts{d,
                          d + "/ca.pem",
                          d + "/ca.key",
                          d + "/server.pem",
                          d + "/server.key",
                          d + "/wronghost.pem",
                          d + "/wronghost.key",
                          d + "/selfsigned.pem",
                          d + "/selfsigned.key"};
  state.ok = true;
  return state;
}

}  // namespace

std::string source_dir() {
  // The variable overrides the path built in through the macro of the same name, for a source tree
  // that has moved. An empty value counts as unset.
  const char *env = std::getenv("GLINTO_SOURCE_DIR");
  if (env && *env) return env;
  return GLINTO_SOURCE_DIR;
}

bool skip_allowed() {
  const char *env = std::getenv("GLINTO_ALLOW_SKIP");
  // Only exactly "1" allows skipping; "true" or "yes" does not.
  return env && std::string(env) == "1";
}

// On null the fixture has already been marked failed or skipped, so a caller just returns from its
// start() without setting a state of its own.
const TestCerts *ServerFixture::require_certs() {
  std::string error;
  bool absent = false;
  const TestCerts *certs = test_certs(&error, &absent);
  if (!certs && absent) set_missing("openssl", "openssl");
  if (!certs && !absent) set_failed("test certificates: " + error);
  return certs;
}

// A missing program fails the tests by default, so that an incomplete setup does not pass
// unnoticed; skipping has to be asked for.
void ServerFixture::set_missing(const std::string &program, const std::string &package) {
  std::string what = program + " is not installed (Debian package " + package + ")";
  if (skip_allowed())
    set_skipped(what + "; skipped since GLINTO_ALLOW_SKIP=1");
  else
    set_failed(what + ": run tools/setup.sh, or set GLINTO_ALLOW_SKIP=1 to skip the tests that need it");
}

const TestCerts *test_certs(std::string *error, bool *missing) {
  // Initialised once, even when several threads arrive together. A failure is kept as well, so
  // later calls report the same error without running the script again. Being static, it keeps the
  // certificate directory until the process exits.
  static CertState state = make_certs();
  if (error) *error = state.error;
  if (missing) *missing = state.missing;
  return state.ok ? &state.certs : nullptr;
}

// Takes an array of [name, value] pairs and returns the first match, ignoring case. Entries of
// another shape give null strings and are passed over.
std::optional<std::string> find_header(const json_t *headers, std::string_view name) {
  size_t index;
  json_t *pair;
  json_array_foreach(headers, index, pair) {
    const char *key = json_string_value(json_array_get(pair, 0));
    const char *value = json_string_value(json_array_get(pair, 1));
    // The lengths are compared first because name need not be null-terminated, and so that
    // "Content" does not match "Content-Type".
    if (key && value && name.size() == std::string_view(key).size() &&
        ::strncasecmp(key, name.data(), name.size()) == 0)
      return std::string(value);
  }
  return std::nullopt;
}

// --- TestHttpServer ----------------------------------------------------------------------------

TestHttpServer::TestHttpServer(Options options) : tls_(options.tls) { start(options); }

void TestHttpServer::start(const Options &options) {
  std::string python = Subprocess::find_program("python3");
  if (python.empty()) return set_missing("python3", "python3");
  if (!dir_.ok()) return set_failed("cannot create a temporary directory");
  Subprocess::Options run;
  run.argv = {python, source_dir() + "/tools/testserver/testserver.py"};
  if (tls_) {
    const TestCerts *certs = require_certs();
    // require_certs() has already recorded why there are none.
    if (!certs) return;
    run.argv.insert(run.argv.end(), {"--tls", certs->server_cert, certs->server_key});
  }
  if (options.verbose) run.argv.push_back("--verbose");
  run.output_path = dir_.file("testserver.log");
  run.env = {{"PYTHONDONTWRITEBYTECODE", "1"}, {"PYTHONUNBUFFERED", "1"}};
  std::string why;
  if (!process_.start(run, &why)) return set_failed("test server: " + why);
  // It binds port 0 itself and reports the port, so there is no port race to retry.
  auto line = process_.read_line(kStartTimeout);
  if (!line) {
    // Reached when the child exits without a line or stays silent for 15 s; it is stopped before
    // its log is quoted.
    process_.stop();
    return set_failed("test server did not report its port; output:\n" + tail(server_output()));
  }
  json_error_t parse_error;
  JsonPtr ready(json_loads(line->c_str(), 0, &parse_error));
  // Jansson returns 0 for a missing or non-integer member, so 0 stands for a port that was not
  // reported.
  port_ = static_cast<uint16_t>(json_integer_value(json_object_get(ready.get(), "port")));
  control_port_ = static_cast<uint16_t>(json_integer_value(json_object_get(ready.get(), "control_port")));
  if (port_ == 0 || control_port_ == 0) {
    process_.stop();
    return set_failed("test server printed an unexpected line: " + *line);
  }
  set_running();
}

TestHttpServer::~TestHttpServer() { process_.stop(); }

std::string TestHttpServer::base_url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string TestHttpServer::url(std::string_view path_and_query) const {
  return base_url() + std::string(path_and_query);
}

std::string TestHttpServer::ca_file() const {
  // Without TLS there is nothing to verify, and returning early avoids making certificates just
  // for this question.
  if (!tls_) return {};
  const TestCerts *certs = test_certs();
  return certs ? certs->ca_cert : std::string();
}

// Fetches the whole log on each call. Null means it could not be fetched, with the reason in
// last_error_; an empty array means no requests were logged.
JsonPtr TestHttpServer::log() const {
  if (!ok()) {
    last_error_ = error();
    return nullptr;
  }
  HttpReply reply = loopback_http(control_port_, "GET", "/_log");
  if (reply.status != 200) {
    // An empty reply.error means that the server did answer, but with another status, so the
    // status is shown instead.
    last_error_ = "GET /_log: " + (reply.error.empty() ? "status " + std::to_string(reply.status) : reply.error);
    return nullptr;
  }
  json_error_t parse_error;
  JsonPtr document(json_loadb(reply.body.data(), reply.body.size(), 0, &parse_error));
  json_t *requests = json_object_get(document.get(), "requests");
  if (!json_is_array(requests)) {
    last_error_ = std::string("GET /_log: unexpected reply: ") + parse_error.text;
    return nullptr;
  }
  // requests is owned by document, so it needs its own reference to outlive this function.
  return JsonPtr(json_incref(requests));
}

bool TestHttpServer::reset_log() const {
  if (!ok()) return false;
  HttpReply reply = loopback_http(control_port_, "POST", "/_log/reset");
  if (reply.status != 200) last_error_ = "POST /_log/reset: " + reply.error;
  return reply.status == 200;
}

// nullopt means the body could not be fetched, while a request logged with an empty body gives an
// empty string.
std::optional<std::string> TestHttpServer::logged_body(size_t index) const {
  if (!ok()) return std::nullopt;
  HttpReply reply = loopback_http(control_port_, "GET", "/_log/" + std::to_string(index) + "/body");
  if (reply.status != 200) return std::nullopt;
  // A member of a local is not moved implicitly on return; std::move saves copying a large body.
  return std::move(reply.body);
}

std::string TestHttpServer::server_output() const { return dir_.read("testserver.log"); }

// --- Nginx -------------------------------------------------------------------------------------

Nginx::Nginx() { start(); }

void Nginx::start() {
  if (Subprocess::find_program("nginx").empty()) return set_missing("nginx", "nginx-light");
  const TestCerts *certs = require_certs();
  if (!certs) return;
  if (!dir_.ok()) return set_failed("cannot create a temporary directory");
  // The page is written before the launch, so it is there as soon as nginx listens.
  if (!write_file(dir_.file("www/index.html"), "<!doctype html><title>glinto</title>\n"))
    return set_failed("cannot write " + static_dir());
  std::string error;
  bool started = launch(
      "nginx", process_, 4,
      [&](const std::vector<uint16_t> &p) {
        // nginx.sh reads its arguments by position, so the order of the four ports must agree with
        // the script and with the port accessors.
        return std::vector<std::string>{"sh",
                                        fixture_script("nginx.sh"),
                                        dir_.file("run"),
                                        certs->dir,
                                        static_dir(),
                                        std::to_string(p[0]),
                                        std::to_string(p[1]),
                                        std::to_string(p[2]),
                                        std::to_string(p[3])};
      },
      dir_.file("nginx.out"), ports_, error);
  if (!started) {
    // launch() leaves the last attempt's ports behind; clearing them keeps stale numbers from
    // being taken for a running server.
    ports_.clear();
    return set_failed("nginx: " + error + "\n" + tail(error_log()));
  }
  set_running();
}

Nginx::~Nginx() { process_.stop(); }

namespace {
// path is appended as it is, so it should bring its own leading '/'.
std::string join_url(const char *scheme, const char *host, uint16_t port, std::string_view path) {
  return std::string(scheme) + "://" + host + ":" + std::to_string(port) + std::string(path);
}
}  // namespace

std::string Nginx::https_url(std::string_view path) const { return join_url("https", "127.0.0.1", https_port(), path); }
// The same port as https_url(), reached by name instead of by address.
std::string Nginx::https_localhost_url(std::string_view path) const {
  return join_url("https", "localhost", https_port(), path);
}
std::string Nginx::wrong_host_url(std::string_view path) const {
  return join_url("https", "127.0.0.1", wrong_host_port(), path);
}
std::string Nginx::self_signed_url(std::string_view path) const {
  return join_url("https", "127.0.0.1", self_signed_port(), path);
}
std::string Nginx::http_url(std::string_view path) const { return join_url("http", "127.0.0.1", http_port(), path); }

std::string Nginx::ca_file() const {
  const TestCerts *certs = test_certs();
  return certs ? certs->ca_cert : std::string();
}

bool Nginx::put_file(std::string_view relative, std::string_view bytes) const {
  // Keeps the file below static_dir(). The test for ".." is a plain text search, so a harmless
  // name such as "a..b.txt" is refused too.
  if (!dir_.ok() || relative.empty() || relative.front() == '/' || relative.find("..") != std::string_view::npos)
    return false;
  return write_file(static_dir() + "/" + std::string(relative), bytes);
}

std::string Nginx::error_log() const { return dir_.read("run/logs/error.log"); }
std::string Nginx::access_log() const { return dir_.read("run/logs/access.log"); }

// --- Tinyproxy ---------------------------------------------------------------------------------

Tinyproxy::Tinyproxy(std::optional<ProxyCredentials> credentials) : credentials_(std::move(credentials)) { start(); }

void Tinyproxy::start() {
  if (Subprocess::find_program("tinyproxy").empty()) return set_missing("tinyproxy", "tinyproxy");
  if (!dir_.ok()) return set_failed("cannot create a temporary directory");
  std::vector<uint16_t> ports;
  std::string error;
  bool started = launch(
      "tinyproxy", process_, 1,
      [&](const std::vector<uint16_t> &p) {
        std::vector<std::string> argv{"/bin/sh", fixture_script("tinyproxy.sh"), dir_.file("run"),
                                      std::to_string(p[0])};
        // Without credentials the script gets two arguments fewer, which is how it can tell an
        // open proxy from one with a login.
        if (credentials_) argv.insert(argv.end(), {credentials_->user, credentials_->password});
        return argv;
      },
      dir_.file("tinyproxy.out"), ports, error);
  if (!started) return set_failed("tinyproxy: " + error + "\n" + tail(log()));
  // Set only after a successful launch, when ports holds exactly the one port asked for.
  port_ = ports[0];
  set_running();
}

Tinyproxy::~Tinyproxy() { process_.stop(); }

std::string Tinyproxy::url() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string Tinyproxy::log() const { return dir_.read("run/tinyproxy.log"); }

// --- Dante -------------------------------------------------------------------------------------

Dante::Dante(std::optional<ProxyCredentials> credentials) : credentials_(std::move(credentials)) { start(); }

void Dante::start() {
  if (Subprocess::find_program("danted").empty()) return set_missing("danted", "dante-server");
  // Marked skipped directly, whatever GLINTO_ALLOW_SKIP says: a missing privilege is not something
  // that installing a package would cure. Without credentials no root is needed.
  if (credentials_ && ::geteuid() != 0)
    return set_skipped(
        "SOCKS5 username authentication needs root here: danted checks system accounts, which the "
        "fixture provides only in a private mount namespace");
  // unshare matters only for the private mount namespace, so it is not required without
  // credentials.
  if (credentials_ && Subprocess::find_program("unshare").empty()) return set_missing("unshare", "util-linux");
  if (!dir_.ok()) return set_failed("cannot create a temporary directory");
  std::vector<uint16_t> ports;
  std::string error;
  bool started = launch(
      "danted", process_, 1,
      [&](const std::vector<uint16_t> &p) {
        std::vector<std::string> argv{"/bin/sh", fixture_script("danted.sh"), dir_.file("run"), std::to_string(p[0])};
        if (credentials_) argv.insert(argv.end(), {credentials_->user, credentials_->password});
        return argv;
      },
      dir_.file("danted.out"), ports, error);
  if (!started) return set_failed("danted: " + error + "\n" + tail(log()));
  port_ = ports[0];
  set_running();
}

Dante::~Dante() { process_.stop(); }

// Both URLs name the same port; the scheme alone selects the protocol version that the client
// speaks.
std::string Dante::socks4_url() const { return "socks4://127.0.0.1:" + std::to_string(port_); }
std::string Dante::socks5_url() const { return "socks5://127.0.0.1:" + std::to_string(port_); }
std::string Dante::log() const { return dir_.read("run/danted.log"); }

}  // namespace glinto::test
