// Commands about you and your settings: login, logout, whoami, config.
#include <cstdio>
#include <cstring>
#include <string>

#include "browse.h"
#include "cli.h"
#include "files.h"
#include "output.h"
#include "password.h"
#include "support/owned.h"

namespace glinto::cli {

namespace {

// How the login chain ended, and why the request that ended it failed.
struct LoginResult {
  // Set by on_login and polled by run_login; the other members hold their results once this is
  // true.
  bool done = false;
  bool success = false;
  int32_t failure = HTTPREQUEST_FAILURE_NONE;
  std::string failure_text;
  std::string url;
};

// The library calls this, so no exception may leave it: under noexcept one would end the program.
// The texts are copied because run_login reads them after the callback has returned.
void on_login(glintoEnv *, int32_t success, httprequest *request, void *userData) noexcept {
  auto *result = static_cast<LoginResult *>(userData);
  result->done = true;
  result->success = success == 1;
  // Taken before the copies that can throw, so the kind of failure is known even when its text is
  // lost.
  result->failure = httprequest_getfailure(request);
  try {
    result->failure_text = httprequest_getfailuretext(request);
    if (const char *url = httprequest_geturl(request)) result->url = url;
  } catch (...) {
    // Out of memory: the kind alone still names the failure.
  }
}

// Who the token belongs to: the preferences reply names the caller, the profile their name.
void identify(Context &ctx, TokenRecord *record) {
  Session &session = ctx.session();
  Pending prefs;
  httprequest *request = glintoGetUserPrefsGeoPerms(session.env(), Pending::complete, &prefs);
  // Finding the names is optional. Each early return leaves the remaining fields empty, and the
  // login still counts and is saved.
  if (!request) return;
  session.wait(prefs, request);
  const json_t *reply = prefs.outcome.json.get();
  // nsid points into the reply held by prefs, which therefore has to stay in scope until the
  // profile request below has been started with it.
  const char *nsid = reply ? JSON_getString(json_object_get(reply, "person"), "nsid") : nullptr;
  if (prefs.outcome.code != 200 || !nsid || !*nsid) return;
  record->nsid = nsid;
  Pending profile;
  request = glintoGetPerson(session.env(), nsid, Pending::complete, &profile);
  if (!request) return;
  session.wait(profile, request);
  Owned<&glintoPerson_release> person(glintoParsePerson(profile.outcome.json.get()));
  if (const char *name = glintoPerson_getUserName(person.get())) record->username = name;
}

int run_login(Context &ctx) {
  const std::string &account = ctx.args.positional()[0];
  // Checked before the prompt, so nobody types a password for a login that cannot be made.
  if (ctx.settings.key.empty())
    fail_usage("login: the application key and secret are needed (--key and --secret, or the config file)");
  Session &session = ctx.session();
  std::string password = read_password("Password for " + account + ": ", ctx.args.flag("password-stdin"));
  LoginResult login_result;
  httprequest *first =
      glintoEnv_loginWithUserData(session.env(), account.c_str(), password.c_str(), on_login, &login_result);
  // Wiped as soon as the login call has returned, ahead of the checks below that can leave this
  // function by throwing.
  wipe(password);
  Session::started(first, "the login");
  // on_login writes into login_result on this stack frame, so the function has to stay here until
  // the chain has ended.
  session.drive([&] { return login_result.done; });
  if (!login_result.success) {
    // A transfer that failed, not a reply that refused the account.
    if (login_result.failure != HTTPREQUEST_FAILURE_NONE && login_result.failure != HTTPREQUEST_FAILURE_HTTP_STATUS) {
      session.note_failure(login_result.failure, login_result.failure_text);
      session.fail_transfer(login_result.url);
    }
    // Reached when the failure kind is NONE or HTTP_STATUS, meaning that an answer came back. It
    // ends with exit status 1, the one for a service that answered with a failure.
    fail_service("login failed: the service did not accept the account name and password for " + account);
  }
  TokenRecord record;
  record.service = ctx.api_endpoint();
  record.account = account;
  if (glintoEnv_lock(session.env()) != 0) fail_service("login: the token pair cannot be read (lock refused)");
  const char *token = glintoEnv_getToken(session.env());
  const char *secret = glintoEnv_getTokenSecret(session.env());
  // Copied into the record while the lock is still held, as the getters return pointers to text
  // the environment owns.
  record.token = token ? token : "";
  record.secret = secret ? secret : "";
  glintoEnv_unlock(session.env());
  // Both halves are needed to sign requests. Testing them before save_token keeps half a pair from
  // replacing a stored token.
  if (record.token.empty() || record.secret.empty()) fail_service("login failed: no token pair came back");
  // Runs before the save so that the names go into the file with the token, where whoami reads
  // them.
  identify(ctx, &record);
  std::string path = token_path();
  save_token(path, record);
  // A user name ann with NSID 12@N00 is shown as "ann (12@N00)"; without a user name the typed
  // account takes its place.
  std::string who = record.username.empty() ? account : record.username;
  if (!record.nsid.empty()) who += " (" + record.nsid + ")";
  std::printf("logged in as %s\ntoken saved in %s (readable only by you)\n", clean(who).c_str(), path.c_str());
  return kExitOk;
}

// Works on the local file and sends nothing to the service. Having no token is not an error, so
// both outcomes exit with 0.
int run_logout(Context &) {
  std::string path = token_path();
  if (remove_token(path))
    std::printf("logged out: removed %s\n", path.c_str());
  else
    std::printf("not logged in\n");
  return kExitOk;
}

// Answers from the token file without a request, so the names shown are those saved at login.
int run_whoami(Context &ctx) {
  auto stored = load_token(token_path());
  if (!stored) {
    std::printf("not logged in\n");
    return kExitOk;
  }
  Fields f;
  f.add("Account", clean(stored->account));
  f.add("User name", clean(stored->username));
  f.add("NSID", clean(stored->nsid));
  f.add("Service", clean(stored->service));
  f.add("Token file", token_path());
  f.print();
  // A token belongs to the service it was issued by, so the user is told when the current settings
  // point to another one.
  if (stored->service != ctx.api_endpoint())
    std::printf("(this token is for another service than %s, which is not logged in)\n", ctx.api_endpoint().c_str());
  return kExitOk;
}

int run_config(Context &ctx) {
  const auto &words = ctx.args.positional();
  // The --config option wins over the default path for each action, including set and unset.
  std::string path = ctx.args.has("config") ? ctx.args.value("config") : default_config_path();
  const std::string &action = words[0];
  if (action == "path") {
    if (words.size() != 1) fail_usage("config path takes no arguments");
    std::printf("%s\n", path.c_str());
  } else if (action == "show") {
    if (words.size() != 1) fail_usage("config show takes no arguments");
    std::printf("# %s%s\n", path.c_str(), ctx.settings.config_path.empty() ? " (not there: built-in settings)" : "");
    for (auto name : setting_names()) {
      std::string value = setting_value(ctx.settings, name);
      if (value.empty()) continue;
      // Shows that a secret is set without printing it; unset names were skipped above, so the two
      // cases can be told apart.
      if (is_secret_setting(name, value)) value = "(set, not shown)";
      // The name is printed by its length, because data() need not end in a zero byte.
      std::printf("%.*s = %s\n", static_cast<int>(name.size()), name.data(), clean(value).c_str());
    }
  } else if (action == "set" || action == "unset") {
    bool set = action == "set";
    // The count includes the action word: "set proxy VALUE" is three words and "unset proxy" is
    // two.
    if (words.size() != (set ? 3u : 2u))
      fail_usage(set ? "usage: glinto config set NAME VALUE" : "usage: glinto config unset NAME");
    if (set && words[2].empty()) fail_usage("config set: empty value (use config unset)");
    // An empty value stands for removal here, which is why set refuses one above.
    update_config_file(path, words[1], set ? words[2] : std::string());
    std::printf("%s %s in %s\n", set ? "set" : "removed", words[1].c_str(), path.c_str());
  } else {
    fail_usage("config: unknown action '" + action + "' (show, path, set, unset)");
  }
  return kExitOk;
}

}  // namespace

// The two numbers before each handler bound its count of positional words. run_login and
// run_config read the first word without checking, so their minimum has to stay at 1.
void add_account_commands(std::vector<Command> &out) {
  out.push_back({"login",
                 "ACCOUNT",
                 "log in with your account name and password",
                 "Asks for the password of ACCOUNT (without echo on a terminal; one line from standard\n"
                 "input otherwise), exchanges account name and password for a token through the account\n"
                 "service, and keeps the token in ~/.config/glinto/token, readable only by you. Later\n"
                 "commands to the same service use it. The password itself is never stored.",
                 {{"password-stdin", 0, "", "read the password from standard input even on a terminal"}},
                 1,
                 1,
                 run_login});
  out.push_back({"logout", "", "forget the stored token", "Removes the stored token.", {}, 0, 0, run_logout});
  out.push_back({"whoami",
                 "",
                 "show who the stored token belongs to",
                 "Shows the account, user and service of the stored token (never the token itself).",
                 {},
                 0,
                 0,
                 run_whoami});
  out.push_back({"config",
                 "show|path|set NAME VALUE|unset NAME",
                 "show or change the settings file",
                 "The settings file holds 'name = value' lines with the names of the options of every\n"
                 "command (api, upload-url, auto-upload-url, resumable-url, static-host, login-host,\n"
                 "secure-host, key, secret, ca-bundle, proxy) and 'cache', the download cache directory.\n"
                 "glinto writes it readable only by you, and refuses to use one that holds a secret and\n"
                 "that others can read.",
                 {},
                 1,
                 3,
                 run_config});
}

}  // namespace glinto::cli
