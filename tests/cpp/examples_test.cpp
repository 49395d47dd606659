// The example programs do their whole job against the local photo service: titles, one image
// from the network and then from the caches, an upload the service keeps, a clean exit.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/photoservice.h"
#include "common/subprocess.h"
#include "common/tempdir.h"

namespace {

using glinto::test::PhotoService;
using glinto::test::Subprocess;
using glinto::test::TempDir;

// The output and exit code of one finished program. A status of -1 means that it did not start or
// did not exit normally, for instance because a signal ended it.
struct Ran {
  int status = -1;
  std::vector<std::string> lines;
  std::string joined() const {
    std::string all;
    for (const std::string &line : lines) all += line + "\n";
    return all;
  }
  // The first line that begins with start; rfind from position 0 can match only there. Without a
  // match the result is empty, so a later search in it fails as a missing line should.
  std::string line(const std::string &start) const {
    for (const std::string &l : lines)
      if (l.rfind(start, 0) == 0) return l;
    return "";
  }
  bool has(const std::string &text) const {
    for (const std::string &line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

Ran run(const std::vector<std::string> &argv, const std::string &log) {
  Subprocess child;
  Subprocess::Options options;
  options.argv = argv;
  options.output_path = log;
  Ran r;
  std::string error;
  if (!child.start(options, &error)) {
    ADD_FAILURE() << error;
    return r;
  }
  while (auto line = child.read_line(std::chrono::seconds(60))) r.lines.push_back(*line);
  // stop gives a raw wait status, which has to be decoded before it can be compared with an exit
  // code.
  int status = child.stop();
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Examples, DoTheWholeJob) {
  PhotoService service;
  GLINTO_REQUIRE_SERVER(service);
  TempDir dir("glinto-examples");
  std::string jpeg = dir.file("upload.jpg");
  Subprocess maker;
  Subprocess::Options make;
  // After -c, Python's sys.argv[1] is the tool directory, where the jpeg module is found, and
  // sys.argv[2] the file to write.
  make.argv = {"python3", "-c",
               "import sys; sys.path.insert(0, sys.argv[1]); import jpeg; "
               "open(sys.argv[2], 'wb').write(jpeg.encode(640, 480, seed=5))",
               std::string(GLINTO_SOURCE_DIR) + "/tools/photoservice", jpeg};
  make.capture_stdout = false;
  ASSERT_TRUE(maker.start(make));
  // Waits at most about 30 seconds (3000 times 10 ms) for the image, which both programs upload.
  for (int i = 0; i < 3000 && maker.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(maker.stop(), 0);

  const PhotoService::User &alice = service.user("alice");
  for (const char *program : {"glinto_example", "glinto_example_cpp"}) {
    SCOPED_TRACE(program);
    // Each program has its own cache directory; with a shared one the second program's first
    // download could come from the disk cache instead of the network.
    std::string cache = dir.file(std::string(program) + "-cache");
    Ran r = run(Subprocess::own_program({std::string(GLINTO_BINARY_DIR) + "/" + program, service.url("base"),
                                         service.ca_file(), service.consumer().key, service.consumer().secret,
                                         alice.token, alice.token_secret, cache, jpeg}),
                dir.file(std::string(program) + ".log"));
    EXPECT_EQ(r.status, 0) << glinto::test::read_file(dir.file(std::string(program) + ".log"));
    EXPECT_TRUE(r.has("title: ")) << r.joined();
    // The memory cache answers the second; the third, with fresh caches, the disk cache
    // (written as the first arrived).
    const char *sources[] = {"network", "cache", "cache"};
    // The printed numbers start at 1: i = 0 looks for "download 1: " and expects "bytes from the
    // network" in that line.
    for (int i = 0; i < 3; ++i) {
      std::string download = r.line("download " + std::to_string(i + 1) + ": ");
      EXPECT_NE(download.find(std::string("bytes from the ") + sources[i]), std::string::npos) << r.joined();
    }
    EXPECT_TRUE(r.has("uploaded as photo ")) << r.joined();
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), "done");
  }
}

}  // namespace
