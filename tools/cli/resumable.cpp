/*
 * Sends a file through the library's resumable upload and turns its outcome into a photo id or a
 * thrown failure. send_resumable picks up saved state, configures and starts the upload, then lets
 * Session::drive step it while Run's callbacks store progress and the result. Resuming and all
 * settings come before the start. The state file links one run to the next: each acknowledged
 * range rewrites it, success and refusal delete it, and other failures leave it for load_state.
 */
#include "resumable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "cli.h"
#include "files.h"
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
  std::string state_path;

  // Written after every acknowledged range; a failure to write it only loses the resumption.
  void save(glintoResumableUpload *u, int64_t confirmed) const {
    const char *id = glintoResumableUpload_getId(u);
    const char *url = glintoResumableUpload_getUrl(u);
    // Without an id and URL there is nothing to resume by, and an empty path turns saving off.
    if (state_path.empty() || !id || !url) return;
    try {
      // The 0600 mode limits the file, which holds the transfer URL, to its owner.
      write_file_atomically(state_path,
                            format_key_values({{"id", id}, {"url", url}, {"confirmed", std::to_string(confirmed)}},
                                              "a resumable upload of glinto, continued by the same command"),
                            0600);
    } catch (const Failure &) {
    }
  }

  // data is the Run that send_resumable keeps on its stack during the drive loop. confirmed goes
  // into the state file, since a later run continues from there, while sent only feeds the
  // display.
  static void on_progress(glintoResumableUpload *u, int64_t sent, int64_t confirmed, int64_t total, void *data) {
    auto *run = static_cast<Run *>(data);
    run->save(u, confirmed);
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

// A message "busy" with error 5 and HTTP 503 gives "busy (error 5, HTTP 503)"; a negative error
// code is left out.
std::string service_detail(const glintoResumableUpload *u) {
  const char *message = glintoResumableUpload_getErrorMessage(u);
  std::string text = message && *message ? message : "HTTP " + std::to_string(glintoResumableUpload_getHttpCode(u));
  int32_t error = glintoResumableUpload_getErrorCode(u);
  std::string codes = error >= 0 ? "error " + std::to_string(error) + ", " : std::string();
  return text + " (" + codes + "HTTP " + std::to_string(glintoResumableUpload_getHttpCode(u)) + ")";
}

// confirmed stays -1 unless the file gives a usable offset, which tells a missing value from an
// upload to be resumed at byte 0.
struct Saved {
  std::string id, url;
  int64_t confirmed = -1;
};

Saved load_state(const std::string &path, int64_t size) {
  Saved saved;
  std::string text;
  if (path.empty() || !read_file(path, &text)) return saved;
  try {
    for (const auto &entry : parse_key_values(text, path)) {
      if (entry.key == "id") saved.id = entry.value;
      if (entry.key == "url") saved.url = entry.value;
      if (entry.key == "confirmed") {
        char *end = nullptr;
        long long v = std::strtoll(entry.value.c_str(), &end, 10);
        // Trailing characters, negative numbers and offsets past the file's size are rejected; an
        // overflowing number comes back as the largest long long and fails the size test.
        if (*end == '\0' && v >= 0 && v <= size) saved.confirmed = v;
      }
    }
  } catch (const Failure &) {
    return {};  // a damaged state file: start afresh
  }
  return saved;
}

}  // namespace

// Hashes the resolved path, size, modification time and endpoint into a file name. A relative path
// or a symbolic link thus finds the same state as the full path, while a change to any of the four
// leads to another name. An empty result, when the file cannot be examined or hashed, turns state
// keeping off.
std::string upload_state_path(const std::string &path, const std::string &endpoint) {
  struct stat st;
  char *real = ::realpath(path.c_str(), nullptr);
  std::string key = real ? real : path;
  std::free(real);
  if (::stat(path.c_str(), &st) != 0) return {};
  key += "\n" + std::to_string(st.st_size) + "\n" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "\n" + endpoint;
  Owned<&Ndigest_release> digest(Ndigest_create(NDIGEST_MD5));
  char hex[NDIGEST_MD5_HEX_SIZE] = "";
  if (!digest || Ndigest_update(digest.get(), key.data(), static_cast<int32_t>(key.size())) < 0 ||
      Ndigest_hex(digest.get(), hex) != NDIGEST_MD5_HEX_SIZE)
    return {};
  return cache_dir() + "/uploads/" + hex;
}

std::string send_resumable(Context &ctx, const ResumableUpload &u, Progress &progress) {
  Session &session = ctx.session();
  using UploadPtr = Owned<&glintoResumableUpload_release>;
  UploadPtr upload(glintoResumableUpload_create(session.env(), u.path.c_str()));
  if (!upload) fail_usage("cannot read " + u.path);
  auto opt = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
  Run run;
  run.progress = &progress;
  run.state_path = u.state_path;
  // Rounds up: 2500000 bytes in ranges of 1048576 make 3. range_size must be above 0.
  run.ranges = (u.size + u.range_size - 1) / u.range_size;
  // on_progress prints a line per range in plain output, so quarter lines would only repeat it.
  progress.quiet_lines();
  Saved saved = load_state(u.state_path, u.size);
  // All three values are needed; with one missing the upload starts from the beginning.
  bool resumed = !saved.id.empty() && !saved.url.empty() && saved.confirmed >= 0;
  if (resumed) {
    if (glintoResumableUpload_resume(upload.get(), saved.id.c_str(), saved.url.c_str(), saved.confirmed) != 0)
      throw std::bad_alloc();
    note("continuing upload " + clean(saved.id) + " from byte " + std::to_string(saved.confirmed) + " of " +
         std::to_string(u.size));
  }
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
    // drive may call this twice in a turn, so only a rise in the retry count prints a line, and
    // none is printed once the upload is done.
    if (retries > retries_seen && !run.done) {
      retries_seen = retries;
      progress.interrupt();
      int32_t code = glintoResumableUpload_getHttpCode(upload.get());
      std::string error = glintoResumableUpload_getFailureText(upload.get());
      // A request that succeeded as a transfer was answered, so the HTTP code is the reason to
      // name; otherwise the transfer itself failed.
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
      // The upload is complete, and a leftover file would make the next run try to continue it.
      if (!u.state_path.empty()) ::unlink(u.state_path.c_str());
      // The reply that completes the upload may overtake a range's own: the service holds
      // them all now.
      if (!progress.terminal() && run.acknowledged < run.ranges)
        note("range " + std::to_string(run.ranges) + " of " + std::to_string(run.ranges) + " acknowledged (" +
             std::to_string(u.size) + " of " + std::to_string(u.size) + " bytes)");
      return photo;
    }
    case GLINTO_RESUMABLE_CANCELLED:
      if (!u.state_path.empty() && glintoResumableUpload_getId(upload.get()))
        note("the same command continues this upload from byte " +
             std::to_string(glintoResumableUpload_getConfirmed(upload.get())));
      throw Failure(kExitInterrupted, "cancelled");
    case GLINTO_RESUMABLE_FILE_ERROR:
      fail_usage("the file could not be read to its end while it was sent (did it change?)");
    case GLINTO_RESUMABLE_REFUSED:
      // Refused ranges will not mend: the next run starts afresh.
      if (!u.state_path.empty()) ::unlink(u.state_path.c_str());
      fail_service("the service refused the upload: " + service_detail(upload.get()) +
                   (resumed ? "; it was continued from an earlier run, the next run starts afresh" : ""));
    default:
      break;
  }
  // Failures that get this far keep the state file. Without an id there is no upload to continue,
  // so nothing is promised.
  if (!u.state_path.empty() && glintoResumableUpload_getId(upload.get()))
    note("the same command continues this upload from byte " +
         std::to_string(glintoResumableUpload_getConfirmed(upload.get())));
  if (glintoResumableUpload_getRequestStatus(upload.get()) != HTTPREQUEST_STATUS_SUCCEEDED) {
    // The failure line comes from the kind of the request that ended the upload.
    session.note_failure(glintoResumableUpload_getFailure(upload.get()),
                         glintoResumableUpload_getFailureText(upload.get()));
    // fail_transfer takes the kind and text from the failure noted just above. If there is no
    // transfer URL yet, the configured endpoint is named instead.
    const char *url = glintoResumableUpload_getUrl(upload.get());
    session.fail_transfer(url ? url : ctx.settings.resumable);
  }
  fail_service("the upload failed " + std::to_string(u.attempts) +
               " times in a row: " + service_detail(upload.get()));
}

}  // namespace glinto::cli
