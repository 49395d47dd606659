// Downloads through the caches and uploads: content checksums, the duplicate check, form
// uploads with tickets, and resumable uploads that send a failed range again.
#include <sys/stat.h>

#include <glinto/glinto.h>

#include <gtest/gtest.h>

#include "cli/glinto_runner.h"
#include "common/servers.h"

namespace glinto::test {
namespace {

// Googletest builds a new fixture object for each test, so service and user are new each time and
// no cached image, uploaded photo or settings file carries over. user is declared after service
// and is therefore destroyed before it.
class CliTransfer : public ::testing::Test {
 protected:
  // The server check has to come first, because configure takes what the user's settings need from
  // the service.
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(service);
    user.configure(service);
  }
  // Counts the requests under path in the service's log after the sequence number since. Tests
  // take since from service.last_seq() just before the run they measure, so earlier traffic stays
  // out of the count. A null log counts as 0.
  size_t logged(int64_t since, const char *path) const {
    JsonPtr log = service.requests(since, path);
    return log ? json_array_size(log.get()) : 0;
  }
  PhotoService service;
  GlintoUser user;
};

// Gets the expected checksum straight from the library, so the tests compare the command's output
// with the library's answer and not with fixed strings. hex starts out empty and is filled when
// the library returns 1; on failure the result is an empty string. The digest is created and
// released here.
std::string library_checksum(const std::string &path) {
  Ndigest *digest = Ndigest_create(NDIGEST_MD5);
  char hex[NDIGEST_MD5_HEX_SIZE] = "";
  if (glintoUploadComputeFileChecksum(path.c_str(), digest) == 1) Ndigest_hex(digest, hex);
  Ndigest_release(digest);
  return hex;
}

// The steps depend on their order: the first run fills the disk cache, the second reads from it,
// and the third goes past it with --no-cache. The second run reports the disk and not the memory
// cache, because memory serves repeats within a single run.
TEST_F(CliTransfer, DownloadFromTheNetworkThenTheDiskCache) {
  Result first = user.run({"download", "5038", "--size", "500", "-o", "bridge.jpg"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("saved bridge.jpg ("), std::string::npos) << first.err;
  EXPECT_NE(first.err.find(") from the network in "), std::string::npos) << first.err;
  EXPECT_EQ(first.out, "") << "status lines go to standard error";
  std::string image = read_file(user.file("bridge.jpg"));
  ASSERT_GT(image.size(), 1000u);
  // JPEG data starts with the bytes FF D8, so together with the size check this rules out an error
  // text saved under the image's name.
  EXPECT_EQ(image.substr(0, 2), "\xFF\xD8");
  struct stat st;
  EXPECT_EQ(stat(user.cache_path().c_str(), &st), 0) << "the default cache is under XDG_CACHE_HOME";

  // Taken after the first download, so that the count below covers the second run alone.
  int64_t since = service.last_seq();
  Result second = user.run({"download", "5038", "--size", "500", "-o", "again.jpg"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("from the disk cache"), std::string::npos) << second.err;
  EXPECT_EQ(read_file(user.file("again.jpg")), image);
  EXPECT_EQ(logged(since, "/6/"), 0u) << "a cached image must not be fetched again";

  // With -o - the image itself goes to standard output. Comparing all of bypass.out with the saved
  // file also proves that no status line is mixed into the image data.
  Result bypass = user.run({"download", "5038", "--size", "500", "-o", "-", "--no-cache"});
  ASSERT_EQ(bypass.status, 0) << bypass.err;
  EXPECT_EQ(bypass.out, image);
  EXPECT_NE(bypass.err.find("from the network"), std::string::npos) << bypass.err;

  // Named after the image's address by default; a cache directory of one's own.
  Result named = user.run({"download", "5038", "--size", "500", "--cache", user.file("mycache")});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.err.find("saved 5038_"), std::string::npos) << named.err;
  EXPECT_EQ(stat(user.file("mycache/cache").c_str(), &st), 0);

  // Within one run the same image comes from memory the second time.
  Result twice = user.run({"download", "5002", "5002", "--size", "640"});
  ASSERT_EQ(twice.status, 0) << twice.err;
  // The second search starts at the position where the network line was found, so the memory line
  // has to come after it. Two hits in the reverse order would fail.
  size_t network = twice.err.find("from the network");
  ASSERT_NE(network, std::string::npos) << twice.err;
  EXPECT_NE(twice.err.find("from the memory cache", network), std::string::npos) << twice.err;
  // One output name cannot serve two photos, so this counts as a usage error (2). The unknown
  // photo below is a well-formed command that the service answers with an error, hence status 1.
  EXPECT_EQ(user.run({"download", "5002", "5038", "-o", "x.jpg"}).status, 2);

  Result missing = user.run({"download", "99999"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Photo not found"), std::string::npos) << missing.err;
}

// The output is compared whole: one line per file in argument order, with the checksum, two spaces
// and the name as it was typed, not the full path.
TEST_F(CliTransfer, ChecksumIsTheLibrarysContentChecksum) {
  std::string a = user.file("a.jpg"), b = user.file("b.jpg");
  ASSERT_TRUE(make_jpeg(a, 640, 480, 3));
  ASSERT_TRUE(make_jpeg(b, 640, 480, 4));
  Result r = user.run({"checksum", "a.jpg", "b.jpg"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, library_checksum(a) + "  a.jpg\n" + library_checksum(b) + "  b.jpg\n");
  // Keeping just the first 400 bytes gives a file that can be read but is a broken JPEG. The
  // command must refuse it with status 2 and not print a checksum of the fragment.
  ASSERT_TRUE(write_file(user.file("cut.jpg"), read_file(a).substr(0, 400)));
  Result cut = user.run({"checksum", "cut.jpg"});
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.err.find("cut.jpg has no content checksum"), std::string::npos) << cut.err;
}

// The first upload gives the photo id that the rest of the test relies on: the details are looked
// up by it, and both later uploads of the same file must be answered with it.
TEST_F(CliTransfer, UploadChecksForADuplicateFirst) {
  ASSERT_TRUE(user.login(service));
  ASSERT_TRUE(make_jpeg(user.file("harbour.jpg"), 800, 600, 11));
  std::string sum = library_checksum(user.file("harbour.jpg"));
  int64_t since = service.last_seq();
  Result first =
      user.run({"upload", "harbour.jpg", "--title", "Harbour at dusk", "--tags", "harbour dusk", "--public"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("checksum: " + sum + " (not on the service yet)"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("upload harbour.jpg: 100%"), std::string::npos) << first.err;
  size_t at = first.out.find("uploaded harbour.jpg as photo ");
  ASSERT_NE(at, std::string::npos) << first.out;
  // "uploaded harbour.jpg as photo " is 30 characters long, so the id starts at at + 30 and runs
  // to the next space. With at = 0 and that space at 35, the id is the 5 characters from 30 to 34.
  // A change to the file name changes the 30 as well.
  std::string id = first.out.substr(at + 30, first.out.find(' ', at + 30) - at - 30);
  EXPECT_EQ(logged(since, "/services/upload/"), 1u);

  Result photo = user.run({"photo", id});
  ASSERT_EQ(photo.status, 0) << photo.err;
  EXPECT_NE(photo.out.find("Title:      Harbour at dusk"), std::string::npos) << photo.out;
  EXPECT_NE(photo.out.find("Visibility: public"), std::string::npos) << photo.out;
  EXPECT_NE(photo.out.find("Original:   800x600 jpg"), std::string::npos) << photo.out;

  // Moved forward so that the first upload is not counted. The repeat must send no upload request
  // and still exit with 0, since finding a duplicate is not an error.
  since = service.last_seq();
  Result again = user.run({"upload", "harbour.jpg"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("already on the service as photo " + id + "; not sent again"), std::string::npos)
      << again.out;
  EXPECT_EQ(logged(since, "/services/upload/"), 0u);

  // --force sends it; --dedup lets the service keep its copy instead.
  Result dedup = user.run({"upload", "harbour.jpg", "--force", "--dedup"});
  ASSERT_EQ(dedup.status, 0) << dedup.err;
  EXPECT_NE(dedup.out.find("the service already had it: photo " + id), std::string::npos) << dedup.out;
}

// Standard error shows that the service answered with a ticket, while standard output already
// names the photo, so the command did not return before the ticket was settled. Without --public
// the photo is private, with friends and family added.
TEST_F(CliTransfer, AsyncUploadWaitsForItsTicket) {
  ASSERT_TRUE(user.login(service));
  ASSERT_TRUE(make_jpeg(user.file("ticket.jpg"), 320, 240, 12));
  Result r = user.run({"upload", "ticket.jpg", "--async", "--friends", "--family"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the service queued it as ticket "), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("as photo "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(private, friends, family)"), std::string::npos) << r.out;
}

TEST_F(CliTransfer, ResumableUploadResendsAFailedRange) {
  ASSERT_TRUE(user.login(service));
  ASSERT_TRUE(make_jpeg(user.file("panorama.jpg"), 3000, 1200, 13));
  int64_t size = static_cast<int64_t>(read_file(user.file("panorama.jpg")).size());
  // Division rounded up, because a last, shorter range needs a request too: 40000 bytes give 56383
  // / 16384 = 3 ranges, and exactly 32768 bytes give 2. The 16384 must match the --range-size in
  // the commands below.
  int64_t ranges = (size + 16383) / 16384;
  ASSERT_GE(ranges, 3);
  // The first range's connection is reset once.
  JsonPtr fault(
      json_pack("{s:s, s:s, s:i}", "kind", "reset", "path", "/services/resumable/upload/transfer", "count", 1));
  // The fault exists but is not armed yet, so this upload is the undisturbed baseline with exactly
  // one transfer request per range.
  int64_t since = service.last_seq();
  Result clean = user.run({"upload", "panorama.jpg", "--resumable", "--range-size", "16384", "--title", "Wide"});
  ASSERT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(static_cast<int64_t>(logged(since, "/services/resumable/upload/transfer")), ranges);
  EXPECT_NE(clean.err.find("range " + std::to_string(ranges) + " of " + std::to_string(ranges) + " acknowledged"),
            std::string::npos)
      << clean.err;

  // A different picture, so that the duplicate check does not stop the upload. The request count
  // below uses ranges as computed from panorama.jpg, so both files must need the same number of
  // ranges.
  ASSERT_TRUE(make_jpeg(user.file("second.jpg"), 3000, 1200, 14));
  ASSERT_TRUE(service.arm_fault(fault.get()));
  since = service.last_seq();
  Result r = user.run({"upload", "second.jpg", "--resumable", "--range-size", "16384"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("a request of the upload failed (network failure"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("sending it again (retry 1 of at most 3 per request)"), std::string::npos) << r.err;
  size_t at = r.out.find("uploaded second.jpg as photo ");
  ASSERT_NE(at, std::string::npos) << r.out;
  // The same cut as for harbour.jpg, with 29 as the length of "uploaded second.jpg as photo ".
  std::string id = r.out.substr(at + 29, r.out.find(' ', at + 29) - at - 29);
  Result photo = user.run({"photo", id});
  EXPECT_NE(photo.out.find("Original:   3000x1200 jpg"), std::string::npos) << photo.out;
  // The ranges, once more for the one that failed; all of the file arrived.
  EXPECT_EQ(static_cast<int64_t>(logged(since, "/services/resumable/upload/transfer")), ranges + 1);
  // A plain upload of the same file must find the photo made by the resumable one, so the
  // duplicate check works across both ways of uploading.
  Result dup = user.run({"upload", "second.jpg"});
  EXPECT_NE(dup.out.find("already on the service as photo " + id), std::string::npos) << dup.out;
}

TEST_F(CliTransfer, AFailedResumableUploadContinuesWhereItStopped) {
  ASSERT_TRUE(user.login(service));
  ASSERT_TRUE(make_jpeg(user.file("long.jpg"), 3000, 1200, 15));
  std::string bytes = read_file(user.file("long.jpg"));
  // Both runs use this one vector, because the promise being tested is that the same command
  // continues the upload.
  const std::vector<std::string> command = {"upload", "long.jpg", "--resumable", "--range-size", "16384",
                                            "--parallel", "1"};
  // The fifth range is refused for now more often than it is sent again: the run gives up
  // with the first four confirmed (the later ranges, taken out of order, go again).
  JsonPtr fault(json_pack("{s:s, s:s, s:i, s:i, s:s}", "kind", "status", "path", "/services/resumable/upload/transfer",
                          "status", 503, "count", 4, "header", "Content-Range: 65536-"));
  // Ranges of 16384 bytes put the start of the fifth at 4 * 16384 = 65536, which the header in the
  // fault picks out. A count of 4 covers the first try and its 3 retries, so the fault is used up
  // when the first run gives up and the second run meets a working service.
  ASSERT_TRUE(service.arm_fault(fault.get()));
  Result failed = user.run(command);
  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_NE(failed.err.find("the same command continues this upload from byte 65536"), std::string::npos)
      << failed.err;

  int64_t since = service.last_seq();
  Result resumed = user.run(command);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("continuing upload "), std::string::npos) << resumed.err;
  EXPECT_EQ(logged(since, "/services/resumable/upload/start"), 0u) << "the same upload, not a new one";
  JsonPtr ranges = service.requests(since, "/services/resumable/upload/transfer");
  size_t i;
  json_t *entry, *pair;
  json_array_foreach(ranges.get(), i, entry) {
    size_t j;
    json_array_foreach(json_object_get(entry, "headers"), j, pair) {
      // Each logged header is a pair of name and value. std::stoll reads the leading digits and
      // stops at the dash, so a value that begins with "65536-" yields 65536, the lowest offset
      // the resumed run may send.
      if (std::string(json_string_value(json_array_get(pair, 0))) == "Content-Range") {
        EXPECT_GE(std::stoll(json_string_value(json_array_get(pair, 1))), 65536) << "sent before the failure";
      }
    }
  }
  size_t at = resumed.out.find("uploaded long.jpg as photo ");
  ASSERT_NE(at, std::string::npos) << resumed.out;
  std::string id = resumed.out.substr(at + 27, resumed.out.find(' ', at + 27) - at - 27);
  // Fetches the stored photo from the service itself, which would reveal a range that was lost,
  // doubled or put in the wrong place across the two runs. Comparing inside EXPECT_TRUE keeps a
  // mismatch from printing both files.
  HttpReply stored = loopback_http(service.http_port(), "GET", "/_test/uploads/" + id, {}, std::chrono::seconds(30));
  EXPECT_EQ(stored.status, 200);
  EXPECT_TRUE(stored.body == bytes) << "the stored photo is the file, byte for byte";

  // Done: the next upload of that file is a new one (after --force past the duplicate check).
  since = service.last_seq();
  ASSERT_EQ(user.run({"upload", "long.jpg", "--resumable", "--force"}).status, 0);
  EXPECT_EQ(logged(since, "/services/resumable/upload/start"), 1u);
}

}  // namespace
}  // namespace glinto::test
