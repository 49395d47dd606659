/*
 * Sets up the client library for one command and runs its requests on the calling thread, turning
 * bad outcomes into Failure exceptions with an exit status. The constructor applies the settings
 * to a new environment; wait or drive then steps it until a request or a larger operation is done.
 * Pending::complete copies a request's results into its Outcome, which check_transfer and
 * check_reply judge afterwards. Callers of drive have no Outcome, so they must call note_failure
 * before fail_transfer with a URL.
 */
#include "session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "cli.h"
#include "signals.h"

namespace glinto::cli {

namespace {

// The library's log lines: kept quiet unless --verbose. Why a request failed comes from
// the request itself (httprequest_getfailure), never from these lines.
struct LogCapture {
  std::mutex mutex;
  bool verbose = false;
};

LogCapture &log_capture() {
  static LogCapture capture;
  return capture;
}

// A line that arrives while the lock is refused is dropped: a sink has no result.
void log_sink(int32_t, const char *tag, const char *message, void *) noexcept {
  LogCapture &capture = log_capture();
  (void)with_lock(capture.mutex, [&]() noexcept {
    if (capture.verbose) std::fprintf(stderr, "glinto: library: %s: %s\n", tag ? tag : "", message ? message : "");
  });
}

// What each failure kind tells the user, and the exit status it ends with.
struct FailureClass {
  int32_t kind;
  int exit;
  const char *what;
};
// Kinds not listed are network failures (exit 3).
constexpr FailureClass kFailureClasses[] = {
    {HTTPREQUEST_FAILURE_TLS_VERIFY, kExitNetwork, "TLS failure with"},
    {HTTPREQUEST_FAILURE_TLS, kExitNetwork, "TLS failure with"},
    {HTTPREQUEST_FAILURE_PROXY, kExitNetwork, "proxy failure on the way to"},
    {HTTPREQUEST_FAILURE_HTTP_STATUS, kExitService, "the service refused the request to"},
    {HTTPREQUEST_FAILURE_CANCELLED, kExitInterrupted, "cancelled"},
    {HTTPREQUEST_FAILURE_LOCAL, kExitUsage, "local file failure with"},
    {HTTPREQUEST_FAILURE_NO_MEMORY, kExitUsage, "out of memory with"},
};

// Looks the kind up in kFailureClasses and throws; an unlisted kind becomes a network failure.
// Cancellation drops the address and the text, so it reads the same wherever it happens.
[[noreturn]] void fail_kind(int32_t kind, std::string text, const std::string &url) {
  const FailureClass *found = nullptr;
  for (const FailureClass &c : kFailureClasses)
    if (c.kind == kind) found = &c;
  if (found && found->exit == kExitInterrupted) throw Failure(kExitInterrupted, "cancelled");
  if (text.empty()) text = "no answer";
  // Naming only the origin keeps paths and query values out of the message.
  std::string line = std::string(found ? found->what : "network failure with") + " " + origin_of(url) + ": " + text;
  if (kind == HTTPREQUEST_FAILURE_TLS_VERIFY)
    line += " (does --ca-bundle name the CA that signed the service's certificate?)";
  throw Failure(found ? found->exit : kExitNetwork, line);
}

// Takes spec apart step by step: the scheme, trailing slashes, the credentials and then the port,
// and what is left is the host. Each step shortens rest for the next, so their order matters. A
// spec without a scheme is an HTTP proxy, and one without a port uses 1080.
void apply_proxy(const std::string &spec) {
  std::string rest = spec;
  int32_t type = 1;
  size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    std::string name = rest.substr(0, scheme);
    if (name == "http" || name == "https")
      type = 1;
    else if (name == "socks4" || name == "socks4a")
      type = 2;
    else if (name == "socks5" || name == "socks5h")
      type = 3;
    else
      fail_usage("--proxy: unknown proxy type '" + name + "' (http, socks4 or socks5)");
    rest = rest.substr(scheme + 3);
  }
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  std::string user, password;
  // The last @ ends the credentials, so a password may contain one. The first colon splits them:
  // name:p:q gives the user "name" and the password "p:q".
  size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    std::string info = rest.substr(0, at);
    rest = rest.substr(at + 1);
    size_t colon = info.find(':');
    user = info.substr(0, colon);
    if (colon != std::string::npos) password = info.substr(colon + 1);
  }
  int32_t port = 1080;
  size_t colon = rest.rfind(':');
  // A ] after the last colon means the colon belongs to a bracketed IPv6 address: [x:y] keeps the
  // default port, while [x:y]:8080 gives 8080.
  if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
    std::string digits = rest.substr(colon + 1);
    char *end = nullptr;
    long value = std::strtol(digits.c_str(), &end, 10);
    // A number too large for long comes back as its limit, so the range test catches it as well.
    if (digits.empty() || *end || value < 1 || value > 65535) fail_usage("--proxy: bad port '" + digits + "'");
    port = static_cast<int32_t>(value);
    rest.resize(colon);
  }
  if (rest.empty()) fail_usage("--proxy: no host in '" + spec + "'");
  if (httpsettings_set_proxy_type(type) != 0 || httpsettings_set_proxy_hostname(rest.c_str()) != 0 ||
      httpsettings_set_proxy_port(port) != 0 ||
      httpsettings_set_proxy_username(user.empty() ? nullptr : user.c_str()) != 0 ||
      httpsettings_set_proxy_password(password.empty() ? nullptr : password.c_str()) != 0)
    fail_usage("cannot apply the proxy settings");
}

void set_or_fail(int32_t result, const char *what) {
  if (result != 0) fail_usage(std::string("cannot set ") + what);
}

}  // namespace

// Cuts at the first slash, question mark or hash after the scheme, so host:8443/a?b becomes
// host:8443. Text without a scheme is searched from its start.
std::string origin_of(const std::string &url) {
  size_t scheme = url.find("://");
  size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  size_t end = url.find_first_of("/?#", start);
  return url.substr(0, end == std::string::npos ? url.size() : end);
}

// Runs when a request ends. It copies what the session needs, since the Outcome is read after the
// callback has returned, and it is noexcept so that no exception travels back through the library.
int32_t Pending::complete(glintoEnv *, httprequest *request, json_t *json, void *userData) noexcept {
  auto *pending = static_cast<Pending *>(userData);
  if (!pending) return 0;
  Outcome &o = pending->outcome;
  try {
    o.status = httprequest_status(request);
    o.code = httprequest_getcode(request);
    o.from_cache = httprequest_fromcache(request) == 1;
    int32_t length = 0;
    const char *content = httprequest_getcontent(request, &length);
    if (content && length > 0) o.body.assign(content, static_cast<size_t>(length));
    // The extra reference belongs to o.json, so the tree outlives the callback.
    if (json) o.json.reset(json_incref(json));
    if (const char *url = httprequest_geturl(request)) o.url = url;
    o.failure = httprequest_getfailure(request);
    o.failure_text = httprequest_getfailuretext(request);
    for (int32_t i = 0;; ++i) {
      const char *line = httprequest_getresponseheaderline(request, i);
      if (!line) break;
      o.headers.emplace_back(line);
    }
    if (httptelemetry *t = httprequest_gettelemetry(request)) {
      Telemetry &m = o.telemetry;
      m.present = true;
      m.total_ms = t->totalTime;
      m.queue_ms = t->queueTime;
      m.dns_ms = t->dnsTime;
      m.connect_ms = t->connectTime;
      m.tls_ms = t->tlsHandshakeTime;
      m.first_byte_ms = t->firstByteTime;
      m.upload_speed = t->uploadSpeed;
      m.download_speed = t->downloadSpeed;
      m.upload_bytes = t->uploadSize;
      m.download_bytes = t->downloadSize;
      nobject_release(t);
    }
  } catch (...) {
    // Out of memory while copying: what was copied stays, the status tells the rest.
  }
  // Set last and outside the try block: wait would loop forever if a failed copy left it false.
  pending->done = true;
  return 0;
}

Session::Session(const Settings &settings, const std::optional<TokenRecord> &token) {
  Corva_init();
  {
    LogCapture &capture = log_capture();
    std::lock_guard lock(capture.mutex);
    capture.verbose = settings.verbose;
  }
  Nlog_setSink(log_sink, nullptr);
  if (httpsettings_init() != 0) fail_usage("cannot initialise the network settings");
  if (!settings.ca_bundle.empty()) {
    if (::access(settings.ca_bundle.c_str(), R_OK) != 0)
      fail_usage("cannot read CA bundle " + settings.ca_bundle + ": " + std::strerror(errno));
    set_or_fail(httpsettings_set_cabundle(settings.ca_bundle.c_str()), "the CA bundle");
  }
  if (!settings.proxy.empty()) apply_proxy(settings.proxy);
  if (!settings.static_host.empty() && glintoPhoto_setStaticHost(settings.static_host.c_str()) != 0)
    fail_usage("--static-host: '" + settings.static_host + "' is not an http:// or https:// address");
  if (settings.key.empty() != settings.secret.empty())
    fail_usage(settings.key.empty() ? "an application secret needs its key (--key)"
                                    : "the application key needs its secret (--secret or the config file)");

  // Created after the settings checks, so a failure in those has no environment to release.
  env_ = glintoEnv_create();
  if (!env_) fail_usage("cannot create the client environment (out of memory?)");
  auto opt = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
  if (glintoEnv_lock(env_) != 0) {
    // The destructor does not run when the constructor throws, so env_ has to be released here.
    glintoEnv_release(env_);
    env_ = nullptr;
    fail_usage("cannot configure the client environment");
  }
  int32_t failed = 0;
  // Or-ing the results lets each setter run and the unlock below be reached; one non-zero result
  // is enough to fail.
  failed |= glintoEnv_setApiEndpoint(env_, opt(settings.api));
  failed |= glintoEnv_setUploadEndpoint(env_, opt(settings.upload));
  failed |= glintoEnv_setAutoUploadEndpoint(env_, opt(settings.auto_upload));
  failed |= glintoEnv_setResumableUploadEndpoint(env_, opt(settings.resumable));
  failed |= glintoEnv_setLoginHost(env_, opt(settings.login_host));
  failed |= glintoEnv_setSecureHost(env_, opt(settings.secure_host));
  failed |= glintoEnv_setApplication(env_, opt(settings.key), opt(settings.secret));
  if (token) failed |= glintoEnv_setToken(env_, token->token.c_str(), token->secret.c_str());
  glintoEnv_unlock(env_);
  if (failed) {
    glintoEnv_release(env_);
    env_ = nullptr;
    fail_usage("cannot configure the client environment");
  }
}

Session::~Session() {
  // Never started: nothing to stop. Requests still queued complete as cancelled.
  if (env_) glintoEnv_release(env_);
  // The sink is removed after the environment, so messages logged during its release still arrive.
  Nlog_setSink(nullptr, nullptr);
}

// Steps the environment until complete sets pending.done, then notes the failure kind. An
// interruption asks for cancellation once and keeps stepping, because the completion still has to
// write to pending; tick runs once a turn, before the step.
void Session::wait(Pending &pending, httprequest *request, const std::function<void(httprequest *)> &tick) {
  // Clears the failure of an earlier request, which could otherwise be reported for this one.
  note_failure(HTTPREQUEST_FAILURE_NONE, {});
  bool cancelled = false;
  while (!pending.done) {
    if (interrupted() && !cancelled) {
      httprequest_cancel(request);
      cancelled = true;
    }
    if (tick) tick(request);
    int32_t running = glintoEnv_step(env_, 1);
    // Nothing on the wire (a cache lookup elsewhere, a completion on its way): do not spin.
    if (!pending.done && running == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  note_failure(pending.outcome.failure, pending.outcome.failure_text);
}

// Passes the request through, so that a call creating one can be wrapped directly; null becomes a
// usage failure.
httprequest *Session::started(httprequest *request, std::string_view what) {
  if (!request) fail_usage("cannot start " + std::string(what) + " (a required value is missing or empty)");
  return request;
}

std::string Session::last_transfer_error() const { return last_failure_text_; }

void Session::note_failure(int32_t kind, std::string text) {
  last_failure_ = kind;
  last_failure_text_ = std::move(text);
}

// Returns only when the transfer succeeded, whatever the HTTP code; judging the reply is left to
// check_reply.
void Session::check_transfer(const Outcome &o) const {
  switch (o.status) {
    case HTTPREQUEST_STATUS_SUCCEEDED:
      return;
    case HTTPREQUEST_STATUS_CANCELLED:
      throw Failure(kExitInterrupted, "cancelled");
    case HTTPREQUEST_STATUS_FAILEDFILEREAD:
      fail_usage("the file could not be read to its end while it was sent (did it change?)");
    default:
      break;
  }
  fail_transfer(o);
}

// Has no single request to cancel, so unlike wait it throws at once on an interruption. done is
// called up to twice a turn and must tolerate repeated calls.
void Session::drive(const std::function<bool()> &done) {
  note_failure(HTTPREQUEST_FAILURE_NONE, {});
  while (!done()) {
    if (interrupted()) throw Failure(kExitInterrupted, "cancelled");
    int32_t running = glintoEnv_step(env_, 1);
    if (!done() && running == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Session::fail_transfer(const Outcome &o) const { fail_kind(o.failure, o.failure_text, o.url); }

void Session::fail_transfer(const std::string &url) const { fail_kind(last_failure_, last_failure_text_, url); }

// Checks from the lowest layer up: the transfer, then stat together with the HTTP code, and last
// whether there was usable JSON at all. A reply with a stat is reported in the service's own
// words, even at HTTP 200.
void Session::check_reply(const Outcome &o) const {
  check_transfer(o);
  const json_t *reply = o.json.get();
  const char *stat = reply ? glintoGetResultStat(reply) : nullptr;
  if (stat && std::strcmp(stat, "ok") == 0 && o.code == 200) return;
  std::string http = "HTTP " + std::to_string(o.code);
  if (reply && stat) {
    const char *message = glintoGetResultMessage(reply);
    int32_t code = glintoGetResultCode(reply);
    std::string text = "the service answered: ";
    text += message && *message ? message : stat;
    text += " (";
    // With code 5 and HTTP 200 the line ends in "(error 5, HTTP 200)"; a negative code is left
    // out.
    if (code >= 0) text += "error " + std::to_string(code) + ", ";
    fail_service(text + http + ")");
  }
  if (o.code != 200) fail_service("the service answered " + http + " from " + origin_of(o.url));
  fail_service("the service's reply from " + origin_of(o.url) + " is not the JSON expected");
}

}  // namespace glinto::cli
