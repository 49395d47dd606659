#include "resumable.h"

#include "cli.h"
#include "output.h"
#include "support/owned.h"

namespace glinto::cli {

namespace {

// What the driver reported; its callbacks run in Session::drive, on this thread.
struct Run {
  bool done = false;
  int32_t result = -1;
  Progress *progress = nullptr;
  int64_t ranges = 0, acknowledged = 0;

  static void on_progress(glintoResumableUpload *, int64_t sent, int64_t, int64_t total, void *data) {
    auto *run = static_cast<Run *>(data);
    run->progress->update(sent);
    ++run->acknowledged;
    // Without a bar (a log, a pipe), one line per range the service took.
    if (!run->progress->terminal())
      note("range " + std::to_string(run->acknowledged) + " of " + std::to_string(run->ranges) + " acknowledged (" +
           std::to_string(sent) + " of " + std::to_string(total) + " bytes)");
  }
  static void on_done(glintoResumableUpload *, int32_t result, void *data) {
    auto *run = static_cast<Run *>(data);
    run->done = true;
    run->result = result;
  }
};

std::string service_detail(const glintoResumableUpload *u) {
  const char *message = glintoResumableUpload_getErrorMessage(u);
  std::string text = message && *message ? message : "HTTP " + std::to_string(glintoResumableUpload_getHttpCode(u));
  int32_t error = glintoResumableUpload_getErrorCode(u);
  std::string codes = error >= 0 ? "error " + std::to_string(error) + ", " : std::string();
  return text + " (" + codes + "HTTP " + std::to_string(glintoResumableUpload_getHttpCode(u)) + ")";
}

}  // namespace

std::string send_resumable(Context &ctx, const ResumableUpload &u, Progress &progress) {
  Session &session = ctx.session();
  using UploadPtr = Owned<&glintoResumableUpload_release>;
  UploadPtr upload(glintoResumableUpload_create(session.env(), u.path.c_str()));
  if (!upload) fail_usage("cannot read " + u.path);
  auto opt = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
  Run run;
  run.progress = &progress;
  run.ranges = (u.size + u.range_size - 1) / u.range_size;
  progress.quiet_lines();
  if (glintoResumableUpload_setMetadata(upload.get(), opt(u.user_id), opt(u.name), opt(u.title), opt(u.tags), 0, 0, 0,
                                        u.privacy) != 0 ||
      glintoResumableUpload_setRanges(upload.get(), u.range_size, u.in_flight) != 0 ||
      glintoResumableUpload_setRetry(upload.get(), u.attempts, 250, 4000) != 0 ||
      glintoResumableUpload_setProgressCallback(upload.get(), &Run::on_progress, &run) != 0)
    throw std::bad_alloc();
  if (glintoResumableUpload_start(upload.get(), &Run::on_done, &run) != 0)
    fail_usage("cannot start the resumable upload of " + u.path);

  int32_t retries_seen = 0;
  session.drive([&] {
    int32_t retries = glintoResumableUpload_getRetries(upload.get());
    if (retries > retries_seen && !run.done) {
      retries_seen = retries;
      progress.interrupt();
      int32_t code = glintoResumableUpload_getHttpCode(upload.get());
      std::string error = session.last_transfer_error();
      std::string why = glintoResumableUpload_getRequestStatus(upload.get()) == HTTPREQUEST_STATUS_SUCCEEDED
                            ? "the service answered HTTP " + std::to_string(code)
                            : "network failure: " + (error.empty() ? std::string("no answer") : error);
      note("a request of the upload failed (" + clean(why) + "); sending it again (retry " + std::to_string(retries) +
           " of at most " + std::to_string(u.attempts - 1) + " per request)");
    }
    return run.done;
  });
  switch (run.result) {
    case GLINTO_RESUMABLE_DONE: {
      const char *photo = glintoResumableUpload_getPhotoId(upload.get());
      if (!photo || !*photo) fail_service("the service finished the upload without naming the photo");
      // The reply that completes the upload may overtake a range's own: the service holds
      // them all now.
      if (!progress.terminal() && run.acknowledged < run.ranges)
        note("range " + std::to_string(run.ranges) + " of " + std::to_string(run.ranges) + " acknowledged (" +
             std::to_string(u.size) + " of " + std::to_string(u.size) + " bytes)");
      return photo;
    }
    case GLINTO_RESUMABLE_CANCELLED:
      throw Failure(kExitInterrupted, "cancelled");
    case GLINTO_RESUMABLE_FILE_ERROR:
      fail_usage("the file could not be read to its end while it was sent (did it change?)");
    case GLINTO_RESUMABLE_REFUSED:
      fail_service("the service refused the upload: " + service_detail(upload.get()));
    default:
      break;
  }
  if (glintoResumableUpload_getRequestStatus(upload.get()) != HTTPREQUEST_STATUS_SUCCEEDED) {
    const char *url = glintoResumableUpload_getUrl(upload.get());
    session.fail_transfer(url ? url : ctx.settings.resumable);
  }
  fail_service("the upload failed " + std::to_string(u.attempts) +
               " times in a row: " + service_detail(upload.get()));
}

}  // namespace glinto::cli
