// The form upload's XML reply as the service writes it, and the bodies that are not one.
#include <cstring>

#include <gtest/gtest.h>

#include "support/owned.h"

namespace glinto::test {
namespace {

using ReplyPtr = Owned<&glintoUploadReply_release>;

// One body and what each getter has to return for it. A null text means the getter gives null, and
// code -1 means that no number could be read.
struct ReplyCase {
  const char *body;
  bool ok;
  const char *photo, *ticket;
  bool duplicate;
  int32_t code;
  const char *message;
};

// The rows vary quoting, spacing and missing parts. Blanks around 77 are trimmed, entities in a
// message are decoded, a code of "x" gives -1 while its message is kept, and an rsp without stat
// counts as not ok with its empty photoid read as null.
constexpr ReplyCase kReplies[] = {
    {"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n<photoid>5038</photoid>\n</rsp>\n", true, "5038",
     nullptr, false, -1, nullptr},
    {"<rsp stat='ok'><photoid duplicate=\"1\"> 77 </photoid></rsp>", true, "77", nullptr, true, -1, nullptr},
    {"<rsp stat=\"ok\"><ticketid>1234-abcd</ticketid></rsp>", true, nullptr, "1234-abcd", false, -1, nullptr},
    {"<rsp stat=\"fail\">\n\t<err code=\"5\" msg=\"Filetype was not recognised &amp; &lt;refused&gt;\" />\n</rsp>",
     false, nullptr, nullptr, false, 5, "Filetype was not recognised & <refused>"},
    {"<rsp stat = \"fail\"><err msg=\"no code\" code=\"x\"/></rsp>", false, nullptr, nullptr, false, -1, "no code"},
    // Elements whose names only begin like the ones read.
    {"<rsp stat=\"ok\"><photoids>1</photoids><error code=\"3\"/></rsp>", true, nullptr, nullptr, false, -1, nullptr},
    {"<rsp><photoid></photoid></rsp>", false, nullptr, nullptr, false, -1, nullptr},
};

TEST(UploadReply, ReadsPhotoTicketAndError) {
  for (const ReplyCase &c : kReplies) {
    SCOPED_TRACE(c.body);
    ReplyPtr reply(glintoParseUploadReply(c.body, -1));
    ASSERT_TRUE(reply);
    EXPECT_EQ(glintoUploadReply_isOk(reply.get()), c.ok ? 1 : 0);
    // Maps null to a visible word, since a std::string cannot be built from null and an empty
    // string must not pass for it.
    auto text = [](const char *s) { return s ? std::string(s) : std::string("(null)"); };
    EXPECT_EQ(text(glintoUploadReply_getPhotoId(reply.get())), text(c.photo));
    EXPECT_EQ(text(glintoUploadReply_getTicketId(reply.get())), text(c.ticket));
    EXPECT_EQ(glintoUploadReply_isDuplicate(reply.get()), c.duplicate ? 1 : 0);
    EXPECT_EQ(glintoUploadReply_getErrorCode(reply.get()), c.code);
    EXPECT_EQ(text(glintoUploadReply_getErrorMessage(reply.get())), text(c.message));
  }
}

TEST(UploadReply, BodiesWithoutAReplyGiveNull) {
  // The last two are a tag that is cut off and a name that merely begins with rsp.
  for (const char *body : {"", "<html><body>502 Bad Gateway</body></html>", "{\"stat\":\"ok\"}", "<rsp", "<rspx/>"})
    EXPECT_EQ(glintoParseUploadReply(body, -1), nullptr) << body;
  EXPECT_EQ(glintoParseUploadReply(nullptr, 0), nullptr);
  // The length bounds the text: the reply after it is not read.
  const char body[] = "<html></html><rsp stat=\"ok\"><photoid>1</photoid></rsp>";
  // The first 13 characters are exactly <html></html>; with the full length below, the reply
  // behind them is found.
  EXPECT_EQ(glintoParseUploadReply(body, 13), nullptr);
  ReplyPtr whole(glintoParseUploadReply(body, static_cast<int32_t>(std::strlen(body))));
  EXPECT_STREQ(glintoUploadReply_getPhotoId(whole.get()), "1");
  // The getters also accept a null reply and give their "nothing" values.
  EXPECT_EQ(glintoUploadReply_isOk(nullptr), 0);
  EXPECT_EQ(glintoUploadReply_getPhotoId(nullptr), nullptr);
  EXPECT_EQ(glintoUploadReply_getErrorCode(nullptr), -1);
}

}  // namespace
}  // namespace glinto::test
