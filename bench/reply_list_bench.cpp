// The C half of the 500-photo reply benchmark (bench/reply_list.sh runs both halves on one
// reply file): glintoParsePhotoList over the decoded reply, and the list's release, which is
// what native_getPhotoList costs before any Java object is made.
//
//   reply_list_bench REPLY_JSON [rounds]
//
// Prints microseconds per list and per photo, best of five blocks of `rounds` rounds after a
// warm-up block.
#include <glinto/model.h>

#include <jansson.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s REPLY_JSON [rounds]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
  json_error_t error;
  json_t *reply = json_load_file(argv[1], 0, &error);
  if (!reply) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.text);
    return 1;
  }
  int photos = 0;
  double best = 1e300;
  for (int block = 0; block < 6; block++) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; i++) {
      glintoPhotoList *list = glintoParsePhotoList(reply);
      photos = glintoPhotoList_length(list);
      glintoPhotoList_release(list);
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (block > 0 && us / rounds < best) best = us / rounds;  // block 0 warms up
  }
  json_decref(reply);
  if (photos <= 0) {
    std::fprintf(stderr, "%s: no photo list\n", argv[1]);
    return 1;
  }
  std::printf("RESULT photos=%d us_per_list=%.2f us_per_photo=%.3f\n", photos, best, best / photos);
  return 0;
}
