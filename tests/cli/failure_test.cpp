// Failures without an answer (the service stopped, a CA that did not sign its certificate),
// and Ctrl-C in the middle of a transfer: the exit status, one line, nothing half-written.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "cli/glinto_runner.h"
#include "common/wait.h"

namespace glinto::test {
namespace {

TEST(CliFailure, ServiceStoppedIsANetworkFailure) {
  auto service = std::make_unique<PhotoService>();
  GLINTO_REQUIRE_SERVER(*service);
  GlintoUser user;
  user.configure(*service);
  ASSERT_EQ(user.run({"search", "winter"}).status, 0);
  std::string rest = service->url("rest");
  // The CA goes with the service's directory: keep a copy.
  std::string ca = user.file("ca.pem");
  ASSERT_TRUE(write_file(ca, read_file(service->ca_file())));
  service.reset();
  for (std::vector<std::string> args :
       {std::vector<std::string>{"search", "winter"}, std::vector<std::string>{"call", "glinto.photos.search"},
        std::vector<std::string>{"download", "5038"}}) {
    args.insert(args.end(), {"--ca-bundle", ca});
    Result r = user.run(args);
    EXPECT_EQ(r.status, 3) << args[0] << ": " << r.err;
    ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("glinto: network failure with " + rest.substr(0, rest.find("/services"))), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(CliFailure, WrongCaIsATlsFailure) {
  PhotoService service, other;
  GLINTO_REQUIRE_SERVER(service);
  GLINTO_REQUIRE_SERVER(other);
  GlintoUser user;
  user.configure(service);
  // The other service's CA did not sign this one's certificate.
  Result r = user.run({"search", "winter", "--ca-bundle", other.ca_file()});
  EXPECT_EQ(r.status, 3) << r.err;
  ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("glinto: TLS failure with https://127.0.0.1:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--ca-bundle"), std::string::npos) << r.err;
  const auto &alice = service.user("alice");
  Result login = user.run({"login", alice.account, "--ca-bundle", other.ca_file()}, alice.password + "\n");
  EXPECT_EQ(login.status, 3) << login.err;
  EXPECT_NE(login.err.find("TLS failure"), std::string::npos) << login.err;
  struct stat st;
  EXPECT_NE(stat(user.token_path().c_str(), &st), 0);
}

// Starts glinto, waits until the service has seen its request and then for underway when
// given, and presses Ctrl-C.
Result interrupt(const GlintoUser &user, const PhotoService &service, const std::vector<std::string> &args,
                 const char *path, const std::function<bool()> &underway = {}) {
  int64_t since = service.last_seq();
  pid_t pid = user.start(args);
  EXPECT_TRUE(wait_until(
      [&] {
        JsonPtr log = service.requests(since, path);
        return log && json_array_size(log.get()) > 0;
      },
      std::chrono::seconds(20)))
      << "the service never saw " << path;
  if (underway) {
    EXPECT_TRUE(wait_until(underway, std::chrono::seconds(20))) << "the transfer never got under way";
  }
  kill(pid, SIGINT);
  return user.finish(pid);
}

// Bytes of a download have reached the disk cache's tmp/ directory.
bool partly_downloaded(const GlintoUser &user) {
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(user.cache_path() + "/tmp", error))
    if (entry.is_regular_file(error) && entry.file_size(error) > 0 && !error) return true;
  return false;
}

TEST(CliFailure, CtrlCCancelsTheTransferAndExitsCleanly) {
  PhotoService service;
  GLINTO_REQUIRE_SERVER(service);
  GlintoUser user;
  user.configure(service);

  Result call = interrupt(user, service, {"call", "glinto.photos.search", "_fault=delay:8000"}, "/services/rest/");
  EXPECT_EQ(call.status, 130) << call.err;
  EXPECT_EQ(call.err, "glinto: cancelled\n");
  EXPECT_LT(call.seconds, 6.0);

  // A download stalled half-way leaves no file behind, not even a partial one.
  JsonPtr stall(json_pack("{s:s, s:i, s:s}", "kind", "stall", "ms", 8000, "path", "/6/"));
  ASSERT_TRUE(service.arm_fault(stall.get()));
  Result download = interrupt(user, service, {"download", "5038", "-o", "bridge.jpg"}, "/6/",
                              [&] { return partly_downloaded(user); });
  EXPECT_EQ(download.status, 130) << download.err;
  EXPECT_EQ(download.err.substr(download.err.find("glinto:")), "glinto: cancelled\n");
  EXPECT_EQ(read_file(user.file("bridge.jpg")), "");
  struct stat st;
  EXPECT_NE(stat(user.file("bridge.jpg").c_str(), &st), 0);
  // The next run downloads it whole from the network: the cache kept nothing of the cut one.
  Result again = user.run({"download", "5038", "-o", "bridge.jpg"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("from the network"), std::string::npos) << again.err;
}

TEST(CliTour, RunsToTheEnd) {
  std::string tour = source_dir() + "/tools/tour.sh";
  GlintoUser user;
  std::string command =
      "sh '" + tour + "' '" + std::string(GLINTO_BINARY_DIR) + "' >'" + user.file("tour.out") + "' 2>&1 </dev/null";
  int status = std::system(command.c_str());
  std::string output = read_file(user.file("tour.out"));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  const char *milestones[] = {"logged in as alice",
                              "== 2.",
                              "Winter bridge",
                              "== 3.",
                              "from the network",
                              "from the disk cache",
                              "not on the service yet",
                              "already on the service",
                              "in 6 ranges",
                              "range 6 of 6",
                              "== 8.",
                              "Title:      Panorama",
                              "The local photo service is stopped."};
  size_t at = 0;
  for (const char *m : milestones) {
    size_t found = output.find(m, at);
    ASSERT_NE(found, std::string::npos) << "'" << m << "' missing (in order) from\n" << output;
    at = found;
  }
}

}  // namespace
}  // namespace glinto::test
