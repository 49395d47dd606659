/*
 * Runs the photo service as a child process and queries it through its control endpoints. start()
 * reads one JSON line from the child for the ports, URLs and CA file, then loads the credentials
 * from the config file that line names. It ends by marking the fixture running, failed or, through
 * set_missing(), possibly skipped. The request log and the fault calls go through control(), which
 * refuses unless the fixture is ok().
 */
#include "common/photoservice.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace glinto::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 20s;

// Jansson's getters accept null and wrong types and return null, so a missing object, a missing
// member and a non-string all end up as "".
std::string string_member(const json_t *object, const char *name) {
  const char *text = json_string_value(json_object_get(object, name));
  return text ? text : "";
}

std::string tail(const std::string &text, size_t max = 2000) {
  return text.size() > max ? text.substr(text.size() - max) : text;
}

// Percent-encodes a query value but leaves '/' readable: "/a b&c" becomes "/a%20b%26c". The loop
// variable is unsigned because isalnum() is undefined for negative values and the shifts need 0 to
// 255.
std::string query_encode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

PhotoService::PhotoService() { start(); }

// Stops the child before dir_, which holds its log and TLS files, is destroyed.
PhotoService::~PhotoService() { process_.stop(); }

void PhotoService::start() {
  std::string python = Subprocess::find_program("python3");
  if (python.empty()) return set_missing("python3", "python3");
  // The service makes its CA and certificate with the openssl command.
  if (Subprocess::find_program("openssl").empty()) return set_missing("openssl", "openssl");
  if (!dir_.ok()) return set_failed("cannot create a temporary directory");
  Subprocess::Options run;
  run.argv = {python, source_dir() + "/tools/photoservice/serve.py", "--tls-dir", dir_.file("tls"), "--watch-stdin"};
  run.output_path = dir_.file("photoservice.log");
  run.env = {{"PYTHONDONTWRITEBYTECODE", "1"}, {"PYTHONUNBUFFERED", "1"}};
  std::string why;
  if (!process_.start(run, &why)) return set_failed("photo service: " + why);
  auto line = process_.read_line(std::chrono::duration_cast<std::chrono::milliseconds>(kStartTimeout));
  if (!line) {
    // The child is stopped first, then its log is quoted in the error.
    process_.stop();
    return set_failed("photo service did not report ready; output:\n" + tail(server_output()));
  }
  json_error_t error;
  JsonPtr ready(json_loads(line->c_str(), 0, &error));
  json_t *urls = json_object_get(ready.get(), "urls");
  // A missing or non-integer member reads as 0, which the check below treats as not reported.
  http_port_ = static_cast<uint16_t>(json_integer_value(json_object_get(ready.get(), "http_port")));
  https_port_ = static_cast<uint16_t>(json_integer_value(json_object_get(ready.get(), "https_port")));
  ca_file_ = string_member(ready.get(), "ca_file");
  std::string config_path = string_member(ready.get(), "config");
  if (!json_is_object(urls) || http_port_ == 0 || https_port_ == 0 || ca_file_.empty() || config_path.empty()) {
    process_.stop();
    return set_failed("photo service printed an unexpected line: " + *line);
  }
  // urls is only borrowed from ready. The extra reference keeps it alive when ready is released at
  // the end of this function.
  urls_.reset(json_incref(urls));

  JsonPtr config(json_load_file(config_path.c_str(), 0, &error));
  size_t i;
  json_t *entry;
  json_array_foreach(json_object_get(config.get(), "consumers"), i, entry) {
    consumers_.push_back({string_member(entry, "name"), string_member(entry, "key"), string_member(entry, "secret")});
  }
  json_array_foreach(json_object_get(config.get(), "users"), i, entry) {
    users_.push_back({string_member(entry, "nsid"), string_member(entry, "username"), string_member(entry, "account"),
                      string_member(entry, "password"), string_member(entry, "token"),
                      string_member(entry, "token_secret")});
  }
  // An unreadable config leaves both lists empty, since the loops above do nothing on null. The
  // tests need at least one of each, so that counts as a failed start.
  if (consumers_.empty() || users_.empty()) {
    process_.stop();
    return set_failed("cannot read the credentials of " + config_path + ": " + error.text);
  }
  set_running();
}

std::string PhotoService::url(std::string_view name) const {
  return string_member(urls_.get(), std::string(name).c_str());
}

const PhotoService::Consumer &PhotoService::consumer() const {
  // A shared empty record, so the returned reference is valid even when the service never started.
  static const Consumer none;
  return consumers_.empty() ? none : consumers_.front();
}

const PhotoService::User &PhotoService::user(std::string_view username) const {
  static const User none;
  // An empty username matches the first user; an unknown one falls through to the empty record.
  for (const User &u : users_)
    if (username.empty() || u.username == username) return u;
  return none;
}

HttpReply PhotoService::control(std::string_view method, const std::string &target, std::string_view body) const {
  // Without a running service the reply keeps status 0, so callers that test for 200 need no check
  // of their own.
  if (!ok()) {
    HttpReply reply;
    reply.error = error();
    return reply;
  }
  return loopback_http(http_port_, method, target, body);
}

JsonPtr PhotoService::requests(int64_t since, std::string_view path_prefix) const {
  std::string target = "/_test/requests?since=" + std::to_string(since);
  // The prefix is encoded so that a '&' or '#' in it cannot end the parameter early.
  if (!path_prefix.empty()) target += "&path=" + query_encode(path_prefix);
  HttpReply reply = control("GET", target);
  if (reply.status != 200) return nullptr;
  json_error_t error;
  JsonPtr document(json_loadb(reply.body.data(), reply.body.size(), 0, &error));
  json_t *found = json_object_get(document.get(), "requests");
  // found belongs to document, so the result takes its own reference before document goes.
  return json_is_array(found) ? JsonPtr(json_incref(found)) : nullptr;
}

int64_t PhotoService::last_seq() const {
  // A since far above any real sequence number asks for no entries, just the "last" member. Half
  // of INT64_MAX leaves room for arithmetic on it.
  HttpReply reply = control("GET", "/_test/requests?since=" + std::to_string(INT64_MAX / 2));
  if (reply.status != 200) return -1;
  json_error_t error;
  JsonPtr document(json_loadb(reply.body.data(), reply.body.size(), 0, &error));
  json_t *last = json_object_get(document.get(), "last");
  return json_is_integer(last) ? static_cast<int64_t>(json_integer_value(last)) : -1;
}

bool PhotoService::reset() const { return control("POST", "/_test/reset").status == 200; }

bool PhotoService::arm_fault(const json_t *spec) const {
  char *text = json_dumps(spec, JSON_COMPACT);
  if (!text) return false;
  std::string body(text);
  // json_dumps() allocates with malloc by default, so the text is copied and then freed here.
  std::free(text);
  return control("POST", "/_test/fault", body).status == 200;
}

std::string PhotoService::server_output() const { return read_file(dir_.file("photoservice.log")); }

}  // namespace glinto::test
