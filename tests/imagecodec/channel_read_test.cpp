// Reading a body from a channel into memory, within a limit.
#include <gtest/gtest.h>

#include "imagecodec/codec.h"
#include "support/channel_fixture.h"

namespace {

using channel_test::Kind;
using channel_test::Source;
using glinto::imagecodec::Bytes;
using glinto::imagecodec::read_channel;
using glinto::imagecodec::Status;

// The limit passed is exactly the body's own size, so this also checks that a body which just fits
// is accepted.
TEST(ImageCodecReadChannel, WholeBodyFromEveryKindOfSource) {
  channel_test::TempDir dir;
  const std::string body = channel_test::content(200000);  // several refills and doublings
  for (Kind kind : {Kind::Bytes, Kind::Fd, Kind::Pipe, Kind::Generic}) {
    SCOPED_TRACE(channel_test::name(kind));
    std::string small = kind == Kind::Pipe ? body.substr(0, 60000) : body;  // a pipe holds 64 KiB
    Source source(kind, small, dir);
    Bytes bytes;
    ASSERT_EQ(read_channel(source.channel, small.size(), &bytes), Status::ok);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes.data.get()), bytes.size), small);
  }
}

// A body of 1001 bytes is one over a limit of 1000 and exactly at a limit of 1001, which pins both
// sides of the boundary.
TEST(ImageCodecReadChannel, RefusesBodiesOverTheLimit) {
  channel_test::TempDir dir;
  const std::string body = channel_test::content(1001);
  for (Kind kind : {Kind::Bytes, Kind::Generic}) {
    SCOPED_TRACE(channel_test::name(kind));
    Bytes bytes;
    Source over(kind, body, dir);
    EXPECT_EQ(read_channel(over.channel, 1000, &bytes), Status::too_large);
    EXPECT_FALSE(bytes.data);
    // A fresh source, because the refused read may already have taken bytes from the first one.
    Source exact(kind, body, dir);
    EXPECT_EQ(read_channel(exact.channel, 1001, &bytes), Status::ok);
    EXPECT_EQ(bytes.size, 1001u);
  }
  // A declared length over the limit is refused before anything is read.
  Source declared(Kind::Generic, body, dir);
  // Declares 1 TiB, though the body behind it is still 1001 bytes.
  NchannelSetLength(declared.channel, int64_t{1} << 40);
  Bytes bytes;
  EXPECT_EQ(read_channel(declared.channel, 1000, &bytes), Status::too_large);
  // The real body is over the limit too, so the status alone would not show that the declared
  // length was enough; the untouched position does.
  EXPECT_EQ(declared.trickle.at, 0u);

  EXPECT_EQ(read_channel(nullptr, 1000, &bytes), Status::io_error);
}

}  // namespace
