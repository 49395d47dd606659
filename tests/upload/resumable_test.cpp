// Resumable uploads at the local photo service: the start, ranges sent out of order and twice
// that assemble into the file, the range arithmetic at the end of the file and the refusals.
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "common/pattern.h"
#include "upload/upload_fixture.h"

namespace glinto::test {
namespace {

// Covers the two steps of the protocol: start() obtains an id and a transfer URL, and send()
// pushes one range of a file to that URL under that id. Both block in recorder_.wait, so ranges go
// out one after another and a test controls their order of arrival.
class ResumableTest : public UploadTest {
 protected:
  struct Session {
    std::string id, url;
  };

  // Starts an upload; the reply's id and transfer URL.
  Session start(const char *title = nullptr, int32_t privacy = 0) {
    // A failed start is noted with EXPECT, since a fatal ASSERT needs a function returning void.
    // The code then runs on: the jansson getters pass null along, and id and url come back empty,
    // which a caller has to check before relying on them.
    Done d = recorder_.wait(glintoResumableUploadStart(env(), service().user().nsid.c_str(), "video.mp4", title,
                                                       nullptr, 0, 0, 0, privacy, -1, Recorder::callback, &recorder_));
    EXPECT_EQ(d.code, 200) << d.body;
    JsonPtr reply(json_loads(d.body.c_str(), 0, nullptr));
    json_t *upload = json_object_get(reply.get(), "upload");
    const char *id = json_string_value(json_object_get(upload, "id"));
    const char *url = json_string_value(json_object_get(upload, "url"));
    return {id ? id : "", url ? url : ""};
  }

  Done send(const Session &s, const std::string &path, int32_t offset, int32_t length) {
    return recorder_.wait(glintoResumableUploadTransferFile(env(), path.c_str(), s.url.c_str(), s.id.c_str(), offset,
                                                            length, -1, Recorder::callback, &recorder_));
  }

  // The JSON reply's "upload" member.
  static JsonPtr upload_of(const Done &d) {
    JsonPtr reply(json_loads(d.body.c_str(), 0, nullptr));
    // json_object_get lends a reference that ends with reply when this function returns, so the
    // result takes a reference of its own.
    return JsonPtr(json_incref(json_object_get(reply.get(), "upload")));
  }
};

TEST_F(ResumableTest, StartSendsTheMetadataAndKeepsTheReplyHeaders) {
  // The service is shared by the whole suite, so its log position is noted first and logged()
  // returns just what this test caused.
  int64_t since = service().last_seq();
  Done d = recorder_.wait(glintoResumableUploadStart(env(), service().user().nsid.c_str(), "v.mp4", "", nullptr, 1, 2,
                                                     0, 2, 4, Recorder::callback, &recorder_));
  ASSERT_EQ(d.code, 200) << d.body;
  // The callback receives no parsed json although the body is JSON, which is why upload_of parses
  // the text itself.
  EXPECT_FALSE(d.had_json) << "the raw reply";
  EXPECT_EQ(d.url, service().url("resumable_upload") + "/start");
  EXPECT_EQ(d.low_speed_time, 120);
  JsonPtr upload = upload_of(d);
  const char *id = json_string_value(json_object_get(upload.get(), "id"));
  ASSERT_NE(id, nullptr);
  bool named = false;
  // Header names are compared without regard to case over the 12 characters of "x-upload-id:", and
  // the same line has to contain the id given in the body.
  for (const std::string &line : d.header_lines)
    named |= strncasecmp(line.c_str(), "x-upload-id:", 12) == 0 && line.find(id) != std::string::npos;
  EXPECT_TRUE(named) << testing::PrintToString(d.header_lines);

  auto entries = logged(since, "/services/resumable/upload/start");
  ASSERT_EQ(entries.size(), 1u);
  Pairs params = params_of(entries[0].get());
  // The privacy argument 2 goes out as three flags of which is_friend alone is 1.
  const Pairs expected = {{"user_id", service().user().nsid},
                          {"name", "v.mp4"},
                          {"content_type", "2"},
                          {"is_public", "0"},
                          {"is_friend", "1"},
                          {"is_family", "0"},
                          {"safety_level", "1"},
                          {"format", "json"},
                          {"nojsoncallback", "1"}};
  for (const auto &[name, value] : expected) EXPECT_EQ(value_of(params, name), value) << name;
  // value_of gives nullopt when the name is absent, so a title sent with an empty value would fail
  // here: the empty string passed above has to be left out altogether.
  for (const char *name : {"title", "tags", "hidden"}) EXPECT_FALSE(value_of(params, name)) << name;
  EXPECT_EQ(value_of(params, "oauth_token"), service().user().token);
}

TEST_F(ResumableTest, RangesOutOfOrderAndRepeatedAssembleTheFile) {
  const int32_t kRange = 1024 * 1024;
  // Five full ranges and a short one: the last starts at 5242880 and holds 4321 bytes, although
  // send() still asks for 1048576.
  std::string bytes = pattern_bytes(5 * kRange + 4321, 5);
  std::string path = dir_.file("video.mp4");
  ASSERT_TRUE(write_file(path, bytes));
  Session s = start("a video");
  ASSERT_FALSE(s.id.empty());

  std::vector<int32_t> offsets;
  for (int32_t offset = 0; offset < static_cast<int32_t>(bytes.size()); offset += kRange) offsets.push_back(offset);
  // The fixed seed gives the same order on every run with the same standard library.
  std::shuffle(offsets.begin(), offsets.end(), std::mt19937(42));
  // Whatever the shuffle gave, the first range to arrive is not the start of the file.
  if (offsets[0] == 0) std::swap(offsets[0], offsets.back());
  // Two ranges again (a lost reply): one before the rest has arrived, one after the end.
  offsets.insert(offsets.begin() + 2, offsets[0]);
  // Six offsets a b c d e f have become a b a c d e f b. The file is whole after the seventh send,
  // so the eighth reaches an upload that has all its bytes.
  offsets.push_back(offsets[1]);
  std::string photo;
  for (size_t i = 0; i < offsets.size(); i++) {
    SCOPED_TRACE("range at " + std::to_string(offsets[i]));
    // Repeated ranges have to be answered with 200 like first ones.
    Done d = send(s, path, offsets[i], kRange);
    ASSERT_EQ(d.code, 200) << d.body;
    JsonPtr upload = upload_of(d);
    // The id is taken from whichever reply reports completion, and a later such reply replaces it.
    if (json_integer_value(json_object_get(upload.get(), "complete")) == 1)
      photo = json_string_value(json_object_get(upload.get(), "photoid"));
  }
  ASSERT_FALSE(photo.empty());
  EXPECT_EQ(stored_bytes(photo), bytes);
}

TEST_F(ResumableTest, RangeHeadersAndTheEndOfTheFile) {
  std::string bytes = pattern_bytes(10000, 6);
  std::string path = dir_.file("ten.bin");
  ASSERT_TRUE(write_file(path, bytes));
  Session s = start();
  // A range's end is inclusive and cut at the end of the file. Offset 4000 with length 1000 ends
  // at 4999; offset 8000 with length 5000 would end at 12999, so it is cut to 9999 and carries
  // 2000 bytes.
  struct Row {
    int32_t offset, length;
    const char *content_length, *content_range;
  } rows[] = {{4000, 1000, "1000", "4000-4999/10000"},
              {8000, 5000, "2000", "8000-9999/10000"},
              {0, 4000, "4000", "0-3999/10000"}};
  // Together the rows leave bytes 5000 to 7999 unsent, so this upload stays incomplete and no
  // stored photo is compared.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.content_range);
    int64_t since = service().last_seq();
    Done d = send(s, path, row.offset, row.length);
    ASSERT_EQ(d.code, 200) << d.body;
    EXPECT_EQ(d.low_speed_time, 600);
    auto entries = logged(since, "/services/resumable/upload/transfer");
    ASSERT_EQ(entries.size(), 1u);
    const json_t *entry = entries[0].get();
    EXPECT_EQ(header_of(entry, "Content-Length"), row.content_length);
    EXPECT_EQ(header_of(entry, "Content-Range"), row.content_range);
    EXPECT_EQ(header_of(entry, "Content-Type"), "binary/octet-stream");
    EXPECT_FALSE(header_of(entry, "Expect"));
    // The size the service counted has to agree with the announced length, which also shows that
    // the cut applies to the body and not just to the headers.
    EXPECT_EQ(json_integer_value(json_object_get(entry, "body_size")), std::stoi(row.content_length));
    // The id travels in the query with the signature.
    std::string query = json_string_value(json_object_get(entry, "query"));
    EXPECT_NE(query.find("id=" + s.id), std::string::npos) << query;
    EXPECT_NE(query.find("oauth_signature="), std::string::npos) << query;
    // The header lines in the order they were given.
    std::vector<std::string> order;
    size_t i;
    json_t *pair;
    // The log keeps headers as an array of pairs, so their order can be checked. Other headers are
    // skipped, which leaves them free to stand anywhere between these three.
    json_array_foreach(json_object_get(entry, "headers"), i, pair) {
      std::string name = json_string_value(json_array_get(pair, 0));
      if (name == "Content-Length" || name == "Content-Type" || name == "Content-Range") order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Content-Length", "Content-Type", "Content-Range"}));
  }

  // Ranges that hold no byte are refused before anything is sent.
  int64_t since = service().last_seq();
  // The last byte is at 9999, so 10000 is the first offset with nothing to send.
  for (int32_t offset : {10000, 12000}) {
    EXPECT_EQ(glintoResumableUploadTransferFile(env(), path.c_str(), s.url.c_str(), s.id.c_str(), offset, 100, -1,
                                                Recorder::callback, &recorder_),
              nullptr);
  }
  EXPECT_EQ(glintoResumableUploadTransferFile(env(), path.c_str(), s.url.c_str(), s.id.c_str(), 0, 0, -1,
                                              Recorder::callback, &recorder_),
            nullptr);
  // The shorter prefix also catches requests to any other resumable path.
  EXPECT_EQ(logged(since, "/services/resumable").size(), 0u);
}

TEST_F(ResumableTest, Refusals) {
  std::string path = dir_.file("one.bin");
  ASSERT_TRUE(write_file(path, "x"));
  // Each call in this test is expected to return null, so no session is started and this URL just
  // fills the argument.
  const char *url = "https://127.0.0.1:1/transfer";
  EXPECT_EQ(glintoResumableUploadTransferFile(env(), dir_.file("missing").c_str(), url, "id", 0, 1, -1,
                                              Recorder::callback, &recorder_),
            nullptr);
  EXPECT_TRUE(log_.contains("glinto::upload", "unable to open file"));
  EXPECT_EQ(
      glintoResumableUploadTransferFile(env(), path.c_str(), url, "id", -1, 1, -1, Recorder::callback, &recorder_),
      nullptr);
  EXPECT_TRUE(log_.contains("glinto::upload", "unable to seek file"));
  std::string huge = dir_.file("huge.bin");
  int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Extends the file to 3000000000 bytes without writing any. That is above 2147483647, the
  // largest 32-bit signed value, so the size of the file causes the refusal even though the range
  // asks for 100 bytes.
  ASSERT_EQ(::ftruncate(fd, 3000000000LL), 0);
  ::close(fd);
  EXPECT_EQ(
      glintoResumableUploadTransferFile(env(), huge.c_str(), url, "id", 0, 100, -1, Recorder::callback, &recorder_),
      nullptr);
  EXPECT_TRUE(log_.contains("glinto::upload", "file too large"));
  // One argument is null at a time, so each is refused by its own check.
  for (auto [u, id] : {std::pair<const char *, const char *>{nullptr, "id"}, {url, nullptr}})
    EXPECT_EQ(glintoResumableUploadTransferFile(env(), path.c_str(), u, id, 0, 1, -1, Recorder::callback, &recorder_),
              nullptr);

  // A channel refused stays the caller's.
  char *bytes = static_cast<char *>(Nmem_malloc(4));
  Nchannel *channel = NchannelInitByteArray(bytes, 4);
  // The last length is one more than a signed 32-bit integer can hold.
  for (int64_t length : {int64_t{0}, int64_t{-1}, int64_t{2147483648LL}}) {
    NchannelSetLength(channel, length);
    EXPECT_EQ(glintoResumableUploadTransfer(env(), channel, url, "id", 0, 4, -1, Recorder::callback, &recorder_),
              nullptr);
  }
  // One release after three refusals: a call that released the channel while refusing it would
  // leave the next round with a dead one.
  NchannelRelease(channel);
}

TEST_F(ResumableTest, ARangeWhoseSourceEndsEarlyFailsWithStatusNine) {
  Session s = start();
  char *bytes = static_cast<char *>(Nmem_malloc(600));
  std::memset(bytes, 'v', 600);
  Nchannel *channel = NchannelInitByteArray(bytes, 600);
  // The declared 1000 passes the length checks, so the request starts and runs dry after 600 bytes
  // with 400 still owed. The failure therefore arrives through the callback and not as a null
  // return.
  NchannelSetLength(channel, 1000);  // promises more than it holds
  Done d = recorder_.wait(glintoResumableUploadTransfer(env(), channel, s.url.c_str(), s.id.c_str(), 0, 1000, -1,
                                                        Recorder::callback, &recorder_));
  // A wait that timed out would give status -1, so a request that hangs fails here too.
  EXPECT_EQ(d.status, HTTPREQUEST_STATUS_FAILEDFILEREAD);
  EXPECT_TRUE(log_.contains("tidewire::httprequest", "aborting request due to insufficient POST data"));
}

}  // namespace
}  // namespace glinto::test
