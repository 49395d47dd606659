/*
 * Runs one request to its end and hands back its outcome, and chooses the name to show for an
 * owner.
 */
#include "browse.h"

#include <cstdio>

#include "output.h"

namespace glinto::cli {

bool fetch(Context &ctx, std::string_view what, const Starter &start, Outcome *out, bool reply_is_result) {
  Session &session = ctx.session();
  Pending pending;
  httprequest *request = Session::started(start(session.env(), &pending), what);
  session.wait(pending, request);
  *out = std::move(pending.outcome);
  if (reply_is_result && ctx.args.flag("json")) {
    session.check_transfer(*out);
    if (out->json) print_json(out->json.get());
    // Flushed first, so the JSON is out before a failure is reported.
    std::fflush(stdout);
    session.check_reply(*out);
    return false;
  }
  session.check_reply(*out);
  return true;
}

std::string owner_name(const glintoPerson *person) {
  if (!person) return {};
  const char *name = glintoPerson_getUserName(person);
  // An empty user name counts as missing; without an NSID either, the result is empty.
  if (name && *name) return name;
  const char *nsid = glintoPerson_getNsid(person);
  return nsid ? nsid : "";
}

}  // namespace glinto::cli
