#include "resumable.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cli.h"
#include "output.h"
#include "signals.h"

namespace glinto::cli {

namespace {

OwnedJson decode(const std::string &body) {
  json_error_t error;
  return OwnedJson(body.empty() ? nullptr : json_loadb(body.data(), body.size(), 0, &error));
}

std::string service_message(const json_t *reply, int32_t code) {
  const char *message = reply ? glintoGetResultMessage(reply) : nullptr;
  std::string text = message && *message ? message : "HTTP " + std::to_string(code);
  int32_t error = reply ? glintoGetResultCode(reply) : -1;
  if (error >= 0) text += " (error " + std::to_string(error) + ", HTTP " + std::to_string(code) + ")";
  return text;
}

bool ok_reply(const Outcome &o, const json_t *reply) {
  const char *stat = reply ? glintoGetResultStat(reply) : nullptr;
  return o.code == 200 && stat && std::strcmp(stat, "ok") == 0;
}

// Waits out a pause before a resend; Ctrl-C ends it.
void pause(int attempt) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250 << (attempt - 1));
  while (std::chrono::steady_clock::now() < until) {
    if (interrupted()) throw Failure(kExitInterrupted, "cancelled");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string send_resumable(Context &ctx, const ResumableUpload &u, Progress &progress) {
  Session &session = ctx.session();
  glintoEnv *env = session.env();
  auto opt = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };

  Pending start;
  httprequest *request =
      Session::started(glintoResumableUploadStart(env, opt(u.user_id), opt(u.name), opt(u.title), opt(u.tags), 0, 0, 0,
                                                  u.privacy, -1, Pending::complete, &start),
                       "the resumable upload");
  session.wait(start, request);
  session.check_transfer(start.outcome);
  OwnedJson started = decode(start.outcome.body);
  if (!ok_reply(start.outcome, started.get()))
    fail_service("the service refused to start the upload: " + service_message(started.get(), start.outcome.code));
  const json_t *upload = json_object_get(started.get(), "upload");
  const char *id_text = JSON_getString(upload, "id");
  const char *url_text = JSON_getString(upload, "url");
  if (!id_text || !url_text || !*id_text || !*url_text)
    fail_service("the service's start reply names no upload id and address");
  std::string id = id_text, url = url_text;

  int64_t ranges = (u.size + u.range_size - 1) / u.range_size;
  std::string photo_id;
  progress.quiet_lines();
  for (int64_t index = 0; index < ranges; ++index) {
    int64_t offset = index * u.range_size;
    int64_t length = std::min(u.range_size, u.size - offset);
    for (int attempt = 1;; ++attempt) {
      Pending range;
      request =
          glintoResumableUploadTransferFile(env, u.path.c_str(), url.c_str(), id.c_str(), static_cast<int32_t>(offset),
                                            static_cast<int32_t>(length), -1, Pending::complete, &range);
      if (!request)
        fail_usage("cannot send bytes " + std::to_string(offset) + "+" + std::to_string(length) + " of " + u.path);
      session.wait(range, request, [&](httprequest *r) { progress.update(offset + httprequest_getpostprogress(r)); });
      const Outcome &o = range.outcome;
      std::string problem;
      if (o.status == HTTPREQUEST_STATUS_FAILED) {
        try {
          session.fail_transfer(o.url);
        } catch (const Failure &f) {
          problem = f.what();
        }
      } else {
        session.check_transfer(o);  // cancelled, unreadable file
        OwnedJson reply = decode(o.body);
        if (ok_reply(o, reply.get())) {
          const json_t *state = json_object_get(reply.get(), "upload");
          if (JSON_getGenericInteger(state, "complete", 0) == 1) {
            const char *photo = JSON_getString(state, "photoid");
            if (!photo) photo = JSON_getContent(state, "photoid");
            if (photo) photo_id = photo;
          }
          break;
        }
        // A client error will not mend by itself; a server error may.
        if (o.code < 500)
          fail_service("the service refused bytes " + std::to_string(offset) + "-" +
                       std::to_string(offset + length - 1) + ": " + service_message(reply.get(), o.code));
        problem = "the service answered " + service_message(reply.get(), o.code);
      }
      if (attempt >= u.attempts)
        throw Failure(o.status == HTTPREQUEST_STATUS_FAILED ? kExitNetwork : kExitService,
                      "range " + std::to_string(index + 1) + " of " + std::to_string(ranges) + " failed " +
                          std::to_string(attempt) + " times; last: " + problem);
      progress.interrupt();
      std::printf("range %lld of %lld (bytes %lld-%lld) failed: %s; sending it again (attempt %d of %d)\n",
                  static_cast<long long>(index + 1), static_cast<long long>(ranges), static_cast<long long>(offset),
                  static_cast<long long>(offset + length - 1), clean(problem).c_str(), attempt + 1, u.attempts);
      std::fflush(stdout);
      pause(attempt);
    }
    progress.update(offset + length);
    if (!progress.terminal()) {
      std::printf("range %lld of %lld: bytes %lld-%lld sent\n", static_cast<long long>(index + 1),
                  static_cast<long long>(ranges), static_cast<long long>(offset),
                  static_cast<long long>(offset + length - 1));
      std::fflush(stdout);
    }
  }
  if (photo_id.empty()) fail_service("the service took every range but did not report the upload complete");
  return photo_id;
}

}  // namespace glinto::cli
