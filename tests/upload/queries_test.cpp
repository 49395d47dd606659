// Duplicate checks and upload tickets: the calls, their refusals and the readers of their replies.
#include "common/pattern.h"
#include "upload/upload_fixture.h"

namespace glinto::test {
namespace {

// Just the first entry's is_dup counts, and just as 1 or "1". A 2, a missing value, an empty list,
// an object in place of the list or a reply of another shape all read as 0, so a malformed reply
// never reports a duplicate.
TEST(UploadDuplicateResult, ReadsTheFirstHash) {
  struct Case {
    const char *reply;
    int32_t dup;
  } cases[] = {
      {R"({"photo_hashes": {"photo_hash": [{"hash": "a", "is_dup": 1}, {"hash": "b", "is_dup": 0}]}})", 1},
      {R"({"photo_hashes": {"photo_hash": [{"hash": "a", "is_dup": "1"}]}})", 1},
      {R"({"photo_hashes": {"photo_hash": [{"hash": "a", "is_dup": 0}, {"hash": "b", "is_dup": 1}]}})", 0},
      {R"({"photo_hashes": {"photo_hash": [{"hash": "a", "is_dup": 2}]}})", 0},
      {R"({"photo_hashes": {"photo_hash": [{"hash": "a"}]}})", 0},
      {R"({"photo_hashes": {"photo_hash": []}})", 0},
      {R"({"photo_hashes": {"photo_hash": {"is_dup": 1}}})", 0},
      {R"({"stat": "fail"})", 0},
      {R"([1])", 0},
  };
  for (const Case &c : cases) {
    JsonPtr json(json_loads(c.reply, 0, nullptr));
    // Without this check a typing error in a literal would parse to null, which also reads as 0,
    // and the cases that expect 0 would pass for the wrong reason.
    ASSERT_TRUE(json) << c.reply;
    EXPECT_EQ(glintoGetUploadCheckDuplicateResult(json.get()), c.dup) << c.reply;
  }
  EXPECT_EQ(glintoGetUploadCheckDuplicateResult(nullptr), 0);
}

// Each call lacks one required argument, as null or as an empty text, and has to return null at
// once. The log check at the end covers them all, because the position is taken before the first
// call.
TEST_F(UploadTest, RequiredArgumentsOfTheQueries) {
  int64_t since = service().last_seq();
  const char *nsid = service().user().nsid.c_str();
  EXPECT_EQ(glintoUploadCheckDuplicate(env(), nsid, "", Recorder::callback, &recorder_), nullptr);
  EXPECT_EQ(glintoUploadCheckDuplicate(env(), nsid, nullptr, Recorder::callback, &recorder_), nullptr);
  EXPECT_EQ(glintoUploadCheckDuplicate(env(), nullptr, "abc", Recorder::callback, &recorder_), nullptr);
  EXPECT_EQ(glintoGetUploadTickets(env(), "", Recorder::callback, &recorder_), nullptr);
  EXPECT_EQ(glintoGetUploadTickets(env(), nullptr, Recorder::callback, &recorder_), nullptr);
  EXPECT_EQ(glintoGetUploadTickets(nullptr, "1", Recorder::callback, &recorder_), nullptr);
  EXPECT_EQ(logged(since, "").size(), 0u) << "nothing was sent";
}

// Follows a ticket from the asynchronous upload that creates it to the query that reports on it.
TEST_F(UploadTest, AsyncUploadTicketsAreReported) {
  std::string path = dir_.file("photo.bin");
  ASSERT_TRUE(write_file(path, pattern_bytes(2048, 12)));
  Done up = recorder_.wait(glintoUploadFile(env(), 1, path.c_str(), "p.bin", nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, -1,
                                            Recorder::callback, &recorder_));
  std::string ticket = ticket_id(up.body);
  // Ends the test here, since an empty ticket would make the query below meaningless.
  ASSERT_FALSE(ticket.empty()) << up.body;

  // Taken after the upload, so that the log check further down sees the query alone.
  int64_t since = service().last_seq();
  // The second ticket is one the service never issued. It must come back as an entry marked
  // invalid, in the order asked for, and not be dropped from the list.
  std::string tickets = ticket + ",no-such-ticket";
  Done d = recorder_.wait(glintoGetUploadTickets(env(), tickets.c_str(), Recorder::callback, &recorder_));
  ASSERT_EQ(d.code, 200) << d.body;
  ASSERT_TRUE(d.had_json);
  // The recorder keeps the reply as text, so it is parsed again here for the list reader.
  JsonPtr reply(json_loads(d.body.c_str(), 0, nullptr));
  glintoUploadTicketList *list = glintoParseUploadTicketList(reply.get());
  // An assertion rather than an expectation, because entries 0 and 1 are used next.
  ASSERT_EQ(glintoUploadTicketList_length(list), 2);
  glintoUploadTicket *first = glintoUploadTicketList_get(list, 0);
  EXPECT_STREQ(glintoUploadTicket_getTicket(first), ticket.c_str());
  EXPECT_EQ(glintoUploadTicket_getInvalid(first), 0);
  EXPECT_NE(glintoUploadTicket_getPhotoId(first), nullptr);
  EXPECT_EQ(glintoUploadTicket_getInvalid(glintoUploadTicketList_get(list, 1)), 1);
  // The tickets were obtained from this list, so it is released after their last use.
  glintoUploadTicketList_release(list);

  auto calls = logged(since, "/services/rest");
  ASSERT_EQ(calls.size(), 1u);
  Pairs params = params_of(calls[0].get());
  EXPECT_EQ(value_of(params, "method"), "glinto.photos.upload.checkTickets");
  // The comma-separated list has to arrive as a single value, exactly as it was passed.
  EXPECT_EQ(value_of(params, "tickets"), tickets);
}

}  // namespace
}  // namespace glinto::test
