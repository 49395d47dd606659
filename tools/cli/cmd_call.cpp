// glinto call: any service method by name, with its outcome in full.
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli.h"
#include "commands.h"
#include "output.h"
#include "support/owned.h"

namespace glinto::cli {

namespace {

void print_telemetry(const Telemetry &t) {
  // A transfer without measurements prints no timing lines at all, since zeros would read as real
  // values.
  if (!t.present) return;
  std::printf("time:     %u ms (queued %u, dns %u, connect %u, tls %u, first byte %u)\n", t.total_ms, t.queue_ms,
              t.dns_ms, t.connect_ms, t.tls_ms, t.first_byte_ms);
  // The line for sent data appears only when a body was uploaded, so a plain GET shows just the
  // received line.
  if (t.upload_bytes > 0)
    std::printf("sent:     %s at %s/s\n", format_bytes(t.upload_bytes).c_str(), format_bytes(t.upload_speed).c_str());
  std::printf("received: %s at %s/s\n", format_bytes(t.download_bytes).c_str(), format_bytes(t.download_speed).c_str());
}

int run_call(Context &ctx) {
  const auto &words = ctx.args.positional();
  // Safe to index without a check because the command is registered with a minimum of one
  // positional word.
  const std::string &method = words[0];
  Owned<&urlparams_release> params(urlparams_create());
  if (!params) throw std::bad_alloc();
  for (size_t i = 1; i < words.size(); ++i) {
    // Splits at the first '=', so "text=a=b" gives the name "text" and the value "a=b". An empty
    // value as in "text=" is accepted, but "=x" has no name and is refused.
    size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0)
      fail_usage("call: parameter '" + words[i] + "' is not name=value (see glinto call --help)");
    // The signer writes the OAuth parameters; one given here would travel beside them.
    if (words[i].rfind("oauth_", 0) == 0)
      fail_usage("call: parameter '" + words[i].substr(0, eq) + "' is the signature's own, not one to give");
    // Runs on the value before it joins the parameter list, so a refused one never gets into a
    // request.
    ctx.refuse_credential(words[i].substr(eq + 1), "the value of " + words[i].substr(0, eq));
    if (urlparams_add(params.get(), words[i].substr(0, eq).c_str(), words[i].substr(eq + 1).c_str()) != 0)
      throw std::bad_alloc();
  }
  Session &session = ctx.session();
  // The callback writes its result into this object, so it must stay in place until session.wait
  // has returned.
  Pending pending;
  httprequest *request =
      ctx.args.flag("post")
          ? glintoEnv_apiCallFormPost(session.env(), method.c_str(), params.get(), Pending::complete, &pending)
          : glintoEnv_apiCall(session.env(), method.c_str(), params.get(), Pending::complete, &pending);
  params.reset();
  Session::started(request, method);
  session.wait(pending, request);
  const Outcome &o = pending.outcome;
  // A failed transfer is dealt with before anything is printed. A failure reported by the service
  // itself is left to check_reply at the end, so that its details can be shown first.
  session.check_transfer(o);
  const json_t *reply = o.json.get();
  const char *stat = reply ? glintoGetResultStat(reply) : nullptr;
  if (ctx.args.flag("json")) {
    // With --json a body that is not JSON prints nothing here, which keeps other text out of
    // standard output.
    if (reply) print_json(reply);
  } else {
    std::printf("method:   %s%s\n", method.c_str(), ctx.args.flag("post") ? " (form POST)" : "");
    std::printf("status:   %s, HTTP %d%s\n", stat ? clean(stat).c_str() : "(no stat)", o.code,
                ctx.settings.key.empty() ? ", unsigned" : "");
    if (reply && stat && std::strcmp(stat, "ok") != 0) {
      const char *message = glintoGetResultMessage(reply);
      std::printf("error:    %d %s\n", glintoGetResultCode(reply), clean(message).c_str());
    }
    print_telemetry(o.telemetry);
    if (reply) {
      std::printf("reply:\n");
      print_json(reply);
    } else if (!o.body.empty()) {
      // Shows at most the first 2000 bytes, while the size in the heading is that of the whole
      // body: a 5000-byte answer is announced in full but printed in part.
      std::printf("reply (not JSON, %s):\n%s\n", format_bytes(static_cast<double>(o.body.size())).c_str(),
                  clean(o.body.substr(0, 2000)).c_str());
    }
  }
  // The report is flushed before check_reply, which may end the command on a service failure, so
  // the output comes out ahead of any error message. The plain return below covers only the
  // successful case.
  std::fflush(stdout);
  session.check_reply(o);
  return kExitOk;
}

}  // namespace

void add_call_commands(std::vector<Command> &out) {
  out.push_back({"call",
                 "METHOD [NAME=VALUE ...]",
                 "call any service method and show the whole outcome",
                 "Calls the service method METHOD (for example glinto.photos.search) with the given\n"
                 "parameters, signed with the application key and, when logged in, your token. Prints\n"
                 "the reply's status, the HTTP code, the transfer's timings and sizes, and the reply as\n"
                 "indented JSON. The exit status is 1 when the service answers with a failure.\n\n"
                 "  glinto call glinto.photos.search text=bridge per_page=3",
                 {{"post", 0, "", "send the parameters as a form POST instead of a GET"},
                  {"json", 0, "", "print only the reply, as JSON"}},
                 1,
                 SIZE_MAX,
                 run_call});
}

}  // namespace glinto::cli
