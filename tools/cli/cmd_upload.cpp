// glinto upload and glinto checksum: the content checksum, the duplicate check, form
// uploads (with asynchronous tickets) and resumable uploads in ranges.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "browse.h"
#include "cli.h"
#include "output.h"
#include "progress.h"
#include "resumable.h"
#include "signals.h"
#include "support/owned.h"

namespace glinto::cli {

namespace {

// The largest int32_t value, 2^31 - 1. It caps both the file size and --range-size, which is why
// run_upload can narrow the range size to int32_t without losing bits.
constexpr int64_t kMaxUpload = 2147483647;

// The MD5 content checksum as lower-case hex; empty when the file has none (a JPEG cut
// short or with broken markers).
std::string content_checksum(const std::string &path) {
  // Owned releases the digest on every way out, including the early return below.
  Owned<&Ndigest_release> digest(Ndigest_create(NDIGEST_MD5));
  if (!digest) throw std::bad_alloc();
  // Every result but 1 becomes the empty string. run_checksum stops on it, while run_upload only
  // leaves out the duplicate check and still sends the file.
  if (glintoUploadComputeFileChecksum(path.c_str(), digest.get()) != 1) return {};
  char hex[NDIGEST_MD5_HEX_SIZE];
  Ndigest_hex(digest.get(), hex);
  return hex;
}

// Returns the size in bytes or ends the command with a usage failure. stat follows symbolic links,
// so a link to a regular file passes, while directories, pipes and devices are refused. The access
// check catches an unreadable file here, where errno still gives the reason; later it would look
// like a file without a checksum.
int64_t regular_file_size(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) fail_usage("cannot read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) fail_usage(path + " is not a regular file");
  if (::access(path.c_str(), R_OK) != 0) fail_usage("cannot read " + path + ": " + std::strerror(errno));
  return st.st_size;
}

int run_checksum(Context &ctx) {
  // Null without --json, and that null selects the plain output in the loop. JSON is printed once
  // after the loop, so a failing file means no JSON at all, whereas plain lines for the files
  // before it are already out.
  OwnedJson results(ctx.args.flag("json") ? json_array() : nullptr);
  for (const auto &path : ctx.args.positional()) {
    // Called for its checks alone; the size is not needed here.
    regular_file_size(path);
    std::string sum = content_checksum(path);
    if (sum.empty()) fail_usage(path + " has no content checksum: a JPEG whose markers are broken or that ends early");
    if (results)
      json_array_append_new(results.get(), json_pack("{s:s, s:s}", "file", path.c_str(), "checksum", sum.c_str()));
    else
      std::printf("%s  %s\n", sum.c_str(), path.c_str());
  }
  if (results) print_json(results.get());
  return kExitOk;
}

// Keeps what follows the last slash: "a/b.jpg" gives "b.jpg", and a path without a slash comes
// back whole.
std::string base_name(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The photo the service already has with this checksum, or "".
std::string find_duplicate(Context &ctx, const TokenRecord &token, const std::string &checksum, bool *duplicate) {
  Outcome o;
  fetch(
      ctx, "the duplicate check",
      [&](glintoEnv *env, Pending *pending) {
        return glintoUploadCheckDuplicate(env, token.nsid.c_str(), checksum.c_str(), Pending::complete, pending);
      },
      &o, false);
  *duplicate = glintoGetUploadCheckDuplicateResult(o.json.get()) == 1;
  if (!*duplicate) return {};
  // Jansson's getters return null when given null or a value of another type, so a reply without
  // this path leaves first null and needs no check at each step.
  const json_t *first = json_array_get(json_object_get(json_object_get(o.json.get(), "photo_hashes"), "photo_hash"), 0);
  const char *id = JSON_getString(first, "photo_id");
  // The id can be empty although *duplicate is true, so callers must decide by the flag and use
  // the id only for display.
  return id ? id : "";
}

// Asks for the ticket's state until the service has processed the upload.
std::string wait_for_ticket(Context &ctx, const std::string &ticket) {
  // The steady clock keeps the two-minute limit unaffected by changes to the system time. The
  // limit is tested only after a reply has been examined, so the last request may end somewhat
  // past it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    Outcome o;
    fetch(
        ctx, "the ticket check",
        [&](glintoEnv *env, Pending *pending) {
          return glintoGetUploadTickets(env, ticket.c_str(), Pending::complete, pending);
        },
        &o, false);
    Owned<&glintoUploadTicketList_release> list(glintoParseUploadTicketList(o.json.get()));
    const glintoUploadTicket *t = list ? glintoUploadTicketList_get(list.get(), 0) : nullptr;
    // An empty or unparsable list and a ticket marked invalid end the same way, since neither
    // leaves anything to wait for.
    if (!t || glintoUploadTicket_getInvalid(t) == 1) fail_service("the service does not know ticket " + ticket);
    if (glintoUploadTicket_getStatus(t) == 2)
      fail_service("the service could not process the upload (ticket " + ticket + ")");
    const char *photo = glintoUploadTicket_getPhotoId(t);
    // Status 1 ends the wait only together with a photo id; without one the loop goes on asking
    // until the deadline. The return copies the id into a std::string before list is released.
    if (glintoUploadTicket_getStatus(t) == 1 && photo && *photo) return photo;
    if (std::chrono::steady_clock::now() > deadline)
      fail_service("the service is still processing ticket " + ticket + "; look again later");
    // Pauses 25 times 20 ms, about half a second between requests, in short slices so that an
    // interrupt is noticed after about 20 ms and not only at the next request.
    for (int i = 0; i < 25; ++i) {
      if (interrupted()) throw Failure(kExitInterrupted, "cancelled");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

// Sends the file as one form and returns the photo id, taken from the reply itself or, when the
// reply names only a ticket, from wait_for_ticket. *ticket_out is written only in the ticket case
// and *kept_earlier only after an accepted reply, so the caller must initialise both.
std::string send_form(Context &ctx, const std::string &path, const std::string &name, const std::string &title,
                      const std::string &tags, int32_t privacy, bool async, bool dedup, Progress &progress,
                      bool *kept_earlier, std::string *ticket_out) {
  Session &session = ctx.session();
  Pending pending;
  // Turns an empty string into a null argument. The pointer refers to the caller's string and is
  // not a copy, so it must not be used on a temporary that ends before the call does.
  auto opt = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
  httprequest *request =
      Session::started(glintoUploadFile(session.env(), async ? 1 : 0, path.c_str(), opt(name), opt(title), opt(tags), 0,
                                        0, 0, privacy, 0, 0, dedup ? 1 : 0, -1, Pending::complete, &pending),
                       "the upload");
  // The bar starts with the file's size as its total. Once the request reports a positive post
  // length, that replaces it, so that the total and the progress count are both measured on the
  // request body.
  session.wait(pending, request, [&](httprequest *r) {
    int32_t total = httprequest_getpostlength(r);
    if (total > 0) progress.set_total(total);
    progress.update(httprequest_getpostprogress(r));
  });
  const Outcome &o = pending.outcome;
  session.check_transfer(o);
  // The parser takes an int32_t length, so the body size is capped at INT32_MAX before the cast; a
  // larger size would otherwise turn into a wrong or negative length.
  Owned<&glintoUploadReply_release> reply(
      glintoParseUploadReply(o.body.data(), static_cast<int32_t>(std::min<size_t>(o.body.size(), INT32_MAX))));
  if (!glintoUploadReply_isOk(reply.get())) {
    progress.interrupt();
    const char *message = glintoUploadReply_getErrorMessage(reply.get());
    // Prefers the service's own message with its error code; a reply without one is reported by
    // its HTTP status alone.
    if (message && *message)
      fail_service("the service refused the upload: " + clean(message) + " (error " +
                   std::to_string(glintoUploadReply_getErrorCode(reply.get())) + ", HTTP " + std::to_string(o.code) +
                   ")");
    fail_service("the upload failed: the service answered HTTP " + std::to_string(o.code));
  }
  progress.finish(static_cast<int64_t>(o.telemetry.upload_bytes));
  *kept_earlier = glintoUploadReply_isDuplicate(reply.get()) == 1;
  // A photo id settles the upload at once, even when --async was given; the ticket is looked at
  // only without one.
  if (const char *photo = glintoUploadReply_getPhotoId(reply.get())) return photo;
  const char *ticket = glintoUploadReply_getTicketId(reply.get());
  if (!ticket) fail_service("the service's reply names neither a photo nor a ticket");
  *ticket_out = ticket;
  note("the service queued it as ticket " + clean(ticket) + "; waiting for it to be processed");
  return wait_for_ticket(ctx, ticket);
}

// Checks the login, the file and the option combinations first, so that a usage error costs no
// request. Then come the checksum and the duplicate check, which may end the command, and last one
// of the two ways of sending. Both ways yield a photo id, and the reporting at the end is shared.
int run_upload(Context &ctx) {
  const std::string &path = ctx.args.positional()[0];
  const TokenRecord &token = ctx.require_login();
  int64_t size = regular_file_size(path);
  if (size == 0) fail_usage(path + " is empty");
  if (size > kMaxUpload) fail_usage(path + " is too large (2 GiB at most)");
  bool resumable = ctx.args.flag("resumable");
  bool json = ctx.args.flag("json");
  // Stays int64_t here so that the rounding sum for the range count below cannot overflow.
  int64_t range_size = ctx.args.integer("range-size", 1 << 20, 1024, kMaxUpload);
  int64_t in_flight = ctx.args.integer("parallel", 2, 1, 16);
  // has() tests whether the option was given, not its value, so even "--parallel 2", which equals
  // the default, is refused without --resumable.
  if ((ctx.args.has("range-size") || ctx.args.has("parallel") || ctx.args.flag("restart")) && !resumable)
    fail_usage("upload: --range-size, --parallel and --restart go with --resumable");
  if (resumable && (ctx.args.flag("async") || ctx.args.flag("dedup")))
    fail_usage("upload: --async and --dedup are for form uploads, not with --resumable");

  // The three options set separate bits and can be combined; 0 means private.
  int32_t privacy = 0;
  if (ctx.args.flag("public")) privacy |= GLINTO_UPLOAD_PUBLIC;
  if (ctx.args.flag("friends")) privacy |= GLINTO_UPLOAD_FRIENDS;
  if (ctx.args.flag("family")) privacy |= GLINTO_UPLOAD_FAMILY;
  std::string name = base_name(path);
  std::string title = ctx.args.value("title");
  std::string tags = ctx.args.value("tags");
  // Built even without --json, so the steps below can add to it without asking; it is printed only
  // in JSON mode. json_object_set_new takes over the reference to each value it is given.
  OwnedJson result(json_object());
  if (!result) throw std::bad_alloc();
  json_object_set_new(result.get(), "file", json_string(path.c_str()));

  std::string checksum = content_checksum(path);
  if (checksum.empty()) {
    note("checksum: none (a JPEG whose markers are broken or that ends early); no duplicate check");
  } else {
    json_object_set_new(result.get(), "checksum", json_string(checksum.c_str()));
    bool duplicate = false;
    std::string earlier = find_duplicate(ctx, token, checksum, &duplicate);
    // --force does not skip the check, only the early end, so the note below can still say that
    // the photo is already there.
    if (duplicate && !ctx.args.flag("force")) {
      note("checksum: " + checksum);
      if (json) {
        json_object_set_new(result.get(), "sent", json_false());
        json_object_set_new(result.get(), "duplicate", json_true());
        json_object_set_new(result.get(), "photo", earlier.empty() ? json_null() : json_string(earlier.c_str()));
        print_json(result.get());
      } else {
        // The temporary string behind c_str() lives until the end of the full printf expression,
        // so the pointer is valid while it prints.
        std::printf("already on the service%s; not sent again (--force sends it anyway)\n",
                    earlier.empty() ? "" : (" as photo " + clean(earlier)).c_str());
      }
      // Finding the photo already there counts as success, so scripts see exit status 0 and must
      // read "sent" to tell the cases apart.
      return kExitOk;
    }
    note("checksum: " + checksum + " (" + (duplicate ? "already there, sending anyway" : "not on the service yet") +
         ")");
  }

  Progress progress("upload " + name, size);
  std::string photo_id, ticket;
  bool kept_earlier = false;
  if (resumable) {
    ResumableUpload u;
    u.path = path;
    u.name = name;
    u.title = title;
    u.tags = tags;
    u.user_id = token.nsid;
    u.privacy = privacy;
    u.size = size;
    u.range_size = static_cast<int32_t>(range_size);
    u.in_flight = static_cast<int32_t>(in_flight);
    std::string endpoint = ctx.settings.resumable.empty() ? std::string(GLINTO_DEFAULT_RESUMABLE_UPLOAD_ENDPOINT)
                                                          : ctx.settings.resumable;
    // The state path depends on the file, the endpoint and the user id, so another service or
    // account does not pick up this upload's state. With --restart, state_path is left unset and
    // any earlier state is deleted; the result of unlink is ignored because there may be none.
    if (!ctx.args.flag("restart")) u.state_path = upload_state_path(path, endpoint + " " + token.nsid);
    if (ctx.args.flag("restart")) ::unlink(upload_state_path(path, endpoint + " " + token.nsid).c_str());
    // Division rounded up: 2500000 bytes in ranges of 1048576 give 3548575 / 1048576 = 3, the last
    // range being shorter, while exactly 2097152 bytes give 2.
    int64_t ranges = (size + range_size - 1) / range_size;
    note("sending " + format_bytes(static_cast<double>(size)) + " in " + std::to_string(ranges) + " range" +
         (ranges == 1 ? "" : "s") + " of up to " + format_bytes(static_cast<double>(range_size)) + ", " +
         std::to_string(in_flight) + " at a time");
    photo_id = send_resumable(ctx, u, progress);
    progress.finish(size);
  } else {
    photo_id = send_form(ctx, path, name, title, tags, privacy, ctx.args.flag("async"), ctx.args.flag("dedup"),
                         progress, &kept_earlier, &ticket);
  }
  // Public overrides the narrower bits in the text: --public --family reads "public", while
  // --friends --family reads "private, friends, family".
  std::string seen = privacy & GLINTO_UPLOAD_PUBLIC ? "public" : "private";
  if (!(privacy & GLINTO_UPLOAD_PUBLIC)) {
    if (privacy & GLINTO_UPLOAD_FRIENDS) seen += ", friends";
    if (privacy & GLINTO_UPLOAD_FAMILY) seen += ", family";
  }
  if (json) {
    json_object_set_new(result.get(), "sent", json_true());
    // Here "duplicate" means that the service kept its earlier photo. Only send_form can set it,
    // so it is false for a resumable upload, and also when --force sent a known photo and the
    // service stored it anew.
    json_object_set_new(result.get(), "duplicate", json_boolean(kept_earlier));
    json_object_set_new(result.get(), "photo", json_string(photo_id.c_str()));
    if (!ticket.empty()) json_object_set_new(result.get(), "ticket", json_string(ticket.c_str()));
    json_object_set_new(result.get(), "visibility", json_string(seen.c_str()));
    print_json(result.get());
  } else if (kept_earlier) {
    std::printf("the service already had it: photo %s (nothing new stored)\n", clean(photo_id).c_str());
  } else {
    std::printf("uploaded %s as photo %s (%s)\n", name.c_str(), clean(photo_id).c_str(), seen.c_str());
  }
  return kExitOk;
}

}  // namespace

// The initialisers follow the field order of Command: name, arguments, summary, details, options,
// least and greatest number of arguments, run. One argument exactly is what lets run_upload read
// positional()[0] without a test.
void add_upload_commands(std::vector<Command> &out) {
  out.push_back({"upload",
                 "FILE",
                 "upload a photo or video, after a duplicate check",
                 "Computes FILE's content checksum and asks the service whether it already has that\n"
                 "photo (then nothing is sent, unless --force), then uploads it as one form, or with\n"
                 "--resumable in ranges of --range-size bytes, --parallel at a time, each sent again\n"
                 "a few times, after a growing pause, when it fails on the way. A resumable upload that\n"
                 "failed or was cancelled is continued by the same command (the same unchanged file),\n"
                 "from the bytes the service confirmed; --restart sends it afresh.\n"
                 "Without --public, --friends or --family the photo is private. Log in first.",
                 {{"title", 0, "TEXT", "the photo's title"},
                  {"tags", 0, "TEXT", "tags, separated by spaces"},
                  {"public", 0, "", "visible to everyone"},
                  {"friends", 0, "", "visible to your friends"},
                  {"family", 0, "", "visible to your family"},
                  {"async", 0, "", "let the service process it in the background (a ticket), and wait"},
                  {"dedup", 0, "", "ask the service itself to drop a photo it already has"},
                  {"force", 0, "", "send it even when the service already has it"},
                  {"resumable", 0, "", "send the file in ranges"},
                  {"range-size", 0, "N", "bytes per range (default 1048576)"},
                  {"parallel", 0, "N", "ranges sent at once (default 2)"},
                  {"restart", 0, "", "send the whole file again, not continuing an earlier resumable upload"},
                  {"json", 0, "", "print the outcome as JSON (file, checksum, photo, sent, duplicate)"}},
                 1,
                 1,
                 run_upload});
  // SIZE_MAX leaves the number of files unlimited.
  out.push_back({"checksum",
                 "FILE...",
                 "print files' content checksums",
                 "Prints the content checksum by which the service recognises a photo it already has:\n"
                 "the MD5 of the whole file, or for a JPEG of its image data alone, so that edited\n"
                 "metadata does not change it.",
                 {{"json", 0, "", "print the checksums as JSON"}},
                 1,
                 SIZE_MAX,
                 run_checksum});
}

}  // namespace glinto::cli
