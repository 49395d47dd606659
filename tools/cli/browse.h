// Helpers shared by the commands that read from the service.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commands.h"

namespace glinto::cli {

// Starts a request with the builder, waits for it and checks the reply. With --json the
// reply is printed as it came (before a failure is reported); the result is then false and
// the caller prints nothing more. A step of a command whose own result is the JSON (the
// duplicate check of an upload) passes reply_is_result false.
using Starter = std::function<httprequest *(glintoEnv *env, Pending *pending)>;
bool fetch(Context &ctx, std::string_view what, const Starter &start, Outcome *out, bool reply_is_result = true);

// The owner's user name, else its NSID.
std::string owner_name(const glintoPerson *person);

}  // namespace glinto::cli
