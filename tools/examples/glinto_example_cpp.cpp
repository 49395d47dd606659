// The whole job of an app, in C++17 over <glinto/glinto.hpp>: point an environment at a
// photo service, search and print the titles, download one image through the memory and
// disk caches, upload a JPEG, and shut down cleanly.
//
// Usage: glinto_example_cpp SERVICE CA_FILE KEY SECRET TOKEN TOKEN_SECRET CACHE_DIR JPEG
// where SERVICE is the local photo service's base, such as https://127.0.0.1:8443.
#include <glinto/glinto.hpp>

#include <cstdio>
#include <string>

namespace gc = glinto::cpp;

namespace {

int fail(const char *what, const gc::Outcome &o) {
  std::fprintf(stderr, "%s failed: %s (%s)\n", what, o.failure_text.c_str(), httprequest_failurename(o.failure));
  return 1;
}

int run(char **argv) {
  const std::string service = argv[1];
  // Process-wide: the CA that signed the service's certificate, and the image host.
  if (!gc::set_ca_bundle(argv[2]) || !gc::set_static_host((service + "/").c_str())) return 1;

  gc::Env env;  // stopped and released when it goes out of scope
  if (!env || !env.point_at(gc::Endpoints::of_service(service)) || !env.set_application(argv[3], argv[4]) ||
      !env.set_token(argv[5], argv[6]) || !env.enable_photo_cache(-1, -1, argv[7]) || !env.start()) {
    std::fprintf(stderr, "cannot set up the environment\n");
    return 1;
  }

  gc::Outcome found = env.perform(glintoSearch, "winter", 1, 5);
  auto photos = gc::List<glintoPhoto>::parsed(glintoParsePhotoList(found.json.get()));
  if (!found.ok || photos.size() == 0) return fail("search", found);
  for (gc::Ref<glintoPhoto> photo : photos) std::printf("title: %s\n", glintoPhoto_getTitle(photo.get()));
  gc::Ref<glintoPhoto> first = photos[0];  // our own reference: the list may go
  photos = gc::List<glintoPhoto>();

  auto download = [&](const char *label) {
    gc::Outcome image = env.perform(glintoEnv_getPhoto, first.get(), GLINTO_SIZE_SMALL, 0, -1);
    if (!image.ok || image.body.empty()) return fail("download", image);
    std::printf("%s: %zu bytes from the %s\n", label, image.body.size(), image.from_cache ? "cache" : "network");
    return 0;
  };
  // The network, then the memory cache; then, with fresh caches over the same directory
  // (the photo pool is idle), the disk cache.
  if (download("download 1") || download("download 2")) return 1;
  if (!env.enable_photo_cache(-1, -1, argv[7]) || download("download 3")) return 1;

  gc::Outcome sent = env.perform(glintoUploadFile, 0, argv[8], "example.jpg", "Example upload", "example", 0, 0, 0, 1,
                                 0, 0, 0, -1);
  // The reply is the service's XML: <rsp stat="ok"><photoid>...</photoid></rsp>.
  size_t at = sent.body.find("<photoid>");
  if (!sent.ok || at == std::string::npos) return fail("upload", sent);
  at += 9;
  std::printf("uploaded as photo %s\n", sent.body.substr(at, sent.body.find('<', at) - at).c_str());

  env.stop(true);  // lets running transfers end first
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: %s SERVICE CA_FILE KEY SECRET TOKEN TOKEN_SECRET CACHE_DIR JPEG\n", argv[0]);
    return 2;
  }
  int status = run(argv);
  if (status == 0) std::printf("done\n");
  return status;
}
