// glinto download: a photo's image through the photo pool, with the memory and disk caches
// in front of the network, saved whole or not at all. The size asked for picks the image as
// the image-address rules do: a missing 1024 falls back to the next larger one (1600), a
// missing larger size to the next smaller one the photo has, and all to the 500 image.
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browse.h"
#include "cli.h"
#include "files.h"
#include "output.h"
#include "progress.h"
#include "support/owned.h"

namespace glinto::cli {

namespace {

// The last path segment of the image address, reduced to characters safe in a file name:
// the name comes from the service and must not climb out of the directory.
std::string file_name_of(const std::string &url, const std::string &fallback) {
  // Query and fragment are cut off before the last slash is searched, since either may hold a
  // slash of its own: "a/b/12_x.jpg?s=1/2" gives "12_x.jpg". With no slash at all, rfind's npos
  // plus one wraps to 0 and the whole text is kept.
  std::string path = url.substr(0, url.find_first_of("?#"));
  std::string base = path.substr(path.rfind('/') + 1);
  std::string safe;
  for (char c : base)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')
      safe += c;
  while (!safe.empty() && safe[0] == '.') safe.erase(0, 1);
  // Leading dots are gone by now, so neither ".." nor a hidden file can result. If nothing is
  // left, the caller's fallback, made from the photo id, is used.
  return safe.empty() ? fallback : safe;
}

// One write may take only part of the bytes, so the loop goes on from where the last one stopped.
// An interrupted call is tried again, and a return of zero counts as an error so that the loop
// cannot spin for ever.
void write_stdout(const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail_usage(std::string("cannot write the image to standard output: ") + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
}

// One photo to save. An empty name means that the file is named after the image's address, which
// is known only once the photo's info has arrived.
struct Download {
  std::string id;
  std::string name;  // file to write, "-" for standard output
};

// Where -o may write: an existing directory (unless --create-dirs makes it), and not a
// terminal device (only "-o -" sends image bytes to standard output).
void check_output(const std::string &name, bool create_dirs) {
  struct stat st;
  // Only an existing character device is opened for the terminal test, because opening a pipe for
  // writing could block. O_NOCTTY keeps the terminal from becoming the controlling one. A device
  // such as /dev/null is no terminal and passes.
  if (::stat(name.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
    int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    bool tty = fd >= 0 && ::isatty(fd) == 1;
    if (fd >= 0) ::close(fd);
    if (tty) fail_usage("download: " + name + " is a terminal; '-o -' writes the image to standard output");
  }
  size_t slash = name.rfind('/');
  // A name without a slash goes to the current directory and one whose only slash comes first goes
  // to the root, so there is no directory to check or create.
  if (slash == std::string::npos || slash == 0) return;
  std::string dir = name.substr(0, slash);
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) fail_usage("download: " + dir + " is not a directory");
    return;
  }
  if (!create_dirs) fail_usage("download: directory " + dir + " does not exist (--create-dirs creates it)");
  if (!make_dirs(dir, 0755)) fail_usage("download: cannot create " + dir + ": " + std::strerror(errno));
}

// Fetches one photo's image; the caches are already in front of the pool when enabled.
void download_one(Context &ctx, const Download &d, int32_t size, const std::string &secret, bool cached,
                  json_t *results) {
  // Not fetch(): its --json prints the info reply, and this command's JSON is its own.
  Session &info_session = ctx.session();
  // Must outlive the wait below, as the completion callback fills it in.
  Pending asked;
  httprequest *info_request = Session::started(
      glintoPhotoGetInfo(info_session.env(), d.id.c_str(), secret.empty() ? nullptr : secret.c_str(), nullptr, nullptr,
                         Pending::complete, &asked),
      "the photo request");
  info_session.wait(asked, info_request);
  // Checked before the reply is parsed, so a failure answered by the service is reported as such
  // and not as a missing photo.
  info_session.check_reply(asked.outcome);
  Outcome info = std::move(asked.outcome);
  Owned<&glintoPhoto_release> photo(glintoParsePhoto(info.json.get()));
  if (!photo) fail_service("the reply holds no photo " + d.id);
  // The same size is used here and for the image request below, so the file name and the reported
  // address belong to the size that is fetched.
  OwnedText url(glintoPhoto_url(photo.get(), size));
  if (!url) fail_service("photo " + d.id + " has no image address");

  Session &session = ctx.session();
  glintoEnv *env = session.env();
  auto disk_hits = [&] {
    return staticimagediskcache_telemetry(glintoEnv_getPhotoDiskCache(env)).word[IMAGECACHE_STAT_HITS];
  };
  // The hit counter is read before the request starts, because only its change tells whether this
  // image came from disk. Without caching it is not read at all.
  uint32_t hits_before = cached ? disk_hits() : 0;
  bool to_stdout = d.name == "-";
  std::string name = d.name.empty() ? file_name_of(url.get(), d.id + ".jpg") : d.name;
  Progress progress(to_stdout ? std::string("download") : name, 0);
  Pending pending;
  httprequest *request =
      Session::started(glintoEnv_getPhoto(env, photo.get(), size, 0, -1, Pending::complete, &pending), "the download");
  // Runs while the transfer is under way. Nothing is drawn when the image goes to standard output
  // or before the first bytes arrive, and an unknown length is passed on as a total of 0.
  session.wait(pending, request, [&](httprequest *r) {
    if (to_stdout) return;
    int32_t total = httprequest_getresponselength(r);
    int32_t now = httprequest_getresponseprogress(r);
    if (now <= 0) return;
    progress.set_total(total > 0 ? total : 0);
    progress.update(now);
  });
  Outcome &o = pending.outcome;
  // The progress display is stopped before the checks, so an error message does not land in the
  // middle of its line. The checks come before any write: an error answer or an empty body never
  // becomes a file.
  progress.interrupt();
  session.check_transfer(o);
  if (o.code != 200) fail_service("the image host answered HTTP " + std::to_string(o.code) + " for " + url.get());
  if (o.body.empty()) fail_service("the image host sent an empty image for " + std::string(url.get()));

  // An answer not marked as cached came over the network. For a cached one, a counter that went
  // from 7 to 8 means the disk cache, and an unchanged counter means the memory cache.
  std::string source = !o.from_cache                           ? "the network"
                       : (cached && disk_hits() > hits_before) ? "the disk cache"
                                                               : "the memory cache";
  if (to_stdout) {
    write_stdout(o.body);
    note("glinto: " + format_bytes(static_cast<double>(o.body.size())) + " from " + source);
    return;
  }
  write_file_atomically(name, o.body, public_file_mode());
  if (results) {
    // json_array_append_new takes over the new object, and json_pack copies the strings, so the
    // locals may go away afterwards. The cast is needed because the "I" format reads a json_int_t
    // from the variable arguments.
    json_array_append_new(results, json_pack("{s:s, s:s, s:I, s:s, s:s}", "photo", d.id.c_str(), "file", name.c_str(),
                                             "bytes", static_cast<json_int_t>(o.body.size()), "source",
                                             source.c_str(), "url", url.get()));
    return;
  }
  std::string timing;
  // Time and speed describe a network transfer, so they are left out for a cached image.
  if (!o.from_cache && o.telemetry.present) {
    timing = " in " + std::to_string(o.telemetry.total_ms) + " ms";
    if (o.telemetry.download_speed > 0) timing += " (" + format_bytes(o.telemetry.download_speed) + "/s)";
  }
  note("saved " + name + " (" + format_bytes(static_cast<double>(o.body.size())) + ") from " + source + timing);
}

int run_download(Context &ctx) {
  const auto &ids = ctx.args.positional();
  int32_t size = static_cast<int32_t>(ctx.args.integer("size", 1024, 1, 100000));
  std::string output = ctx.args.value("output");
  // The option conflicts and the output path are checked before the caches are set up and before
  // any request, so a wrong command line downloads nothing.
  if (!output.empty() && ids.size() > 1) fail_usage("download: -o names the file of a single photo");
  bool json = ctx.args.flag("json");
  if (json && output == "-") fail_usage("download: --json and '-o -' both want standard output");
  if (!output.empty() && output != "-") check_output(output, ctx.args.flag("create-dirs"));
  std::string secret = ctx.args.value("photo-secret");
  ctx.refuse_credential(secret, "--photo-secret");

  bool cached = !ctx.args.flag("no-cache");
  if (cached) {
    // The directory comes from --cache, then from the settings, then from the default under
    // cache_dir(). It is created with mode 0700, so other users cannot read the stored images.
    std::string dir = ctx.args.value("cache", ctx.settings.cache);
    if (dir.empty()) dir = cache_dir() + "/images";
    if (!make_dirs(dir, 0700)) fail_usage("cannot create cache directory " + dir + ": " + std::strerror(errno));
    // The caches have to be attached before the first download_one, whose requests then go through
    // them. With --no-cache this block is skipped and the environment is left as it was.
    if (glintoEnv_enablePhotoCache(ctx.session().env(), -1, -1, 0, dir.c_str()) != 0)
      fail_usage("cannot use " + dir + " as the image cache");
  }
  // The array also serves as the mode switch: null without --json, which makes download_one write
  // a note instead of adding a row. A null array in JSON mode means that memory ran out.
  OwnedJson results(json ? json_array() : nullptr);
  if (json && !results) throw std::bad_alloc();
  // Photos are fetched one after another in the order given. A failure ends the run there: files
  // already saved stay, later ids are not tried, and the JSON, printed only after the loop, does
  // not appear.
  for (const auto &id : ids) download_one(ctx, {id, output}, size, secret, cached, results.get());
  if (results) print_json(results.get());
  return kExitOk;
}

}  // namespace

// At least one id is required and the number is otherwise unlimited; the rule that -o goes with a
// single photo is enforced in run_download, not by these counts. The default size in the option
// text repeats the one in run_download, so both change together.
void add_download_commands(std::vector<Command> &out) {
  out.push_back({"download",
                 "PHOTO_ID...",
                 "download photos' images, through the memory and disk caches",
                 "Downloads the image of each PHOTO_ID whose longest side is --size pixels, through the\n"
                 "memory cache and the disk cache in front of the network, and says on standard error\n"
                 "which of the three answered. A size the photo does not have falls back as the image\n"
                 "addresses do: a missing 1024 to the next larger one (1024 gives 1600 when the photo\n"
                 "has no 1024), a missing larger size to the next smaller one it has (original, 2048,\n"
                 "1600, 1024), and all of them to the 500-pixel image at last.\n\n"
                 "Each file is written whole or not at all; by default it is named after the image's\n"
                 "address. -o refuses a directory that does not exist (unless --create-dirs) and a\n"
                 "terminal: '-o -' writes the bytes to standard output.",
                 {{"size", 0, "N", "longest side in pixels (default 1024)"},
                  {"output", 'o', "FILE", "where to save the image ('-' for standard output)"},
                  {"create-dirs", 0, "", "create the missing directories of -o's FILE"},
                  {"cache", 0, "DIR", "disk cache directory (default ~/.cache/glinto/images)"},
                  {"no-cache", 0, "", "go to the network, bypassing both caches"},
                  {"photo-secret", 0, "SECRET", "the photo's secret, for a photo shared by link"},
                  {"json", 0, "", "print what was saved as JSON (photo, file, bytes, source, url)"}},
                 1,
                 SIZE_MAX,
                 run_download});
}

}  // namespace glinto::cli
