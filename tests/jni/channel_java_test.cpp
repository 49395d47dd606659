// Channels over Java streams: pieces of the transfer array's size, failures that end the
// channel without leaving an exception behind, close on release as auto-release says.
#include <glinto/support/jnichannel.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/pattern.h"
#include "jni/jvm.h"
#include "support/channel_java.h"
#include "support/jni_utils.h"

namespace glinto::test {
namespace {

// The helpers read back what the Java test stream recorded, so a test can compare both the bytes
// and the way they were split.
class JniStreamChannel : public JniTest {
 protected:
  std::vector<jint> write_sizes(jobject output) {
    auto sizes = static_cast<jintArray>(call_object(output, "writeSizes", "()[I"));
    std::vector<jint> out(static_cast<size_t>(env->GetArrayLength(sizes)));
    // An empty result has no storage to copy into, so the region call is skipped. This is the
    // usual case for a stream that refused its writes.
    if (!out.empty()) env->GetIntArrayRegion(sizes, 0, static_cast<jsize>(out.size()), out.data());
    return out;
  }
  std::string data_of(jobject output) {
    auto bytes = static_cast<jbyteArray>(call_object(output, "data", "()[B"));
    std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte *>(out.data()));
    return out;
  }
};

TEST_F(JniStreamChannel, WritesGoOutInPiecesOfTheTransferArray) {
  jobject output = make("glintotest/RecordingOutput");
  Nchannel *channel = NchannelInitJavaOutputStream(env, output);
  ASSERT_NE(channel, nullptr);
  const std::string bytes = pattern_bytes(40000);
  EXPECT_EQ(NchannelWrite(channel, bytes.data(), 40000), 40000);
  // 40000 = 16384 + 16384 + 7232: two full pieces and the rest, in order.
  EXPECT_EQ(write_sizes(output), (std::vector<jint>{16384, 16384, 7232}));
  EXPECT_EQ(data_of(output), bytes);
  NchannelRelease(channel);
}

TEST_F(JniStreamChannel, AStreamThatThrowsEndsTheChannel) {
  jobject output = make("glintotest/RecordingOutput");
  set_boolean_field(output, "fail", true);
  Nchannel *channel = NchannelInitJavaOutputStream(env, output);
  ASSERT_NE(channel, nullptr);
  // The failure shows as a count of 0 bytes written, with the reason available from
  // java_stream_failed.
  EXPECT_EQ(NchannelWrite(channel, "abc", 3), 0);
  // With an exception still pending, most JNI calls are not allowed, so the helpers used further
  // down depend on this.
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(java_stream_failed(channel));
  // Later bytes never reach the stream: it would hold a body with a hole.
  set_boolean_field(output, "fail", false);
  EXPECT_EQ(NchannelWrite(channel, "def", 3), 0);
  // The stream would have accepted the second write, so an empty list shows that the channel
  // itself held it back.
  EXPECT_TRUE(write_sizes(output).empty());
  NchannelRelease(channel);
}

TEST_F(JniStreamChannel, ReadsThatGiveNothingTwiceEndTheStream) {
  jobject input = make("glintotest/ZeroInput");
  Nchannel *channel = NchannelInitJavaInputStream(env, input);
  ASSERT_NE(channel, nullptr);
  char buffer[10];
  // The stream gives no bytes and no end marker, so without a limit on empty reads this call could
  // loop for ever.
  EXPECT_EQ(NchannelRead(channel, buffer, sizeof buffer), 0);
  EXPECT_EQ(NchannelEof(channel), 1);
  EXPECT_EQ(int_field(input, "reads") % 2, 0) << "each read callback asks Java twice";
  EXPECT_FALSE(java_stream_failed(channel)) << "an end is no failure";
  NchannelRelease(channel);
}

TEST_F(JniStreamChannel, ANativeThreadReadsTheStreamWhole) {
  const std::string bytes = pattern_bytes(100000);
  jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
  env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte *>(bytes.data()));
  // A local reference is valid only in the thread that made it. The read from another thread
  // therefore works only if the channel keeps a global one.
  Nchannel *channel = NchannelInitJavaInputStream(env, make("java/io/ByteArrayInputStream", "([B)V", array));
  ASSERT_NE(channel, nullptr);
  std::string read;
  // The thread starts out unknown to the Java VM. The test's env belongs to the main thread, so
  // the lambda uses nothing but the channel.
  std::thread reader([&] {
    char piece[5000];
    // Ends on 0 as well as on a negative result. A short piece is fine, since only the n bytes
    // received are appended.
    for (int32_t n; (n = NchannelRead(channel, piece, sizeof piece)) > 0;) read.append(piece, static_cast<size_t>(n));
  });
  // The joined thread fills read through a reference, so the comparison has to wait for its end.
  reader.join();
  EXPECT_EQ(read, bytes);
  NchannelRelease(channel);
}

TEST_F(JniStreamChannel, ReleaseClosesTheStreamOnlyWithAutoRelease) {
  for (int autoRelease : {0, 1}) {
    jobject output = make("glintotest/RecordingOutput");
    Nchannel *channel = NchannelInitJavaOutputStream(env, output);
    ASSERT_NE(channel, nullptr);
    NchannelSetAutoRelease(channel, autoRelease);
    NchannelRelease(channel);
    // The flag doubles as the expected count: 0 leaves the stream open, and 1 also rules out a
    // second close.
    EXPECT_EQ(int_field(output, "closes"), autoRelease);
  }
}

// An output stream has no read method and a plain Object has no write, so both fail when the
// channel is made and not at the first transfer.
TEST_F(JniStreamChannel, ObjectsWithoutTheMethodCannotBeWrapped) {
  jobject output = make("glintotest/RecordingOutput");
  EXPECT_EQ(NchannelInitJavaInputStream(env, output), nullptr);
  EXPECT_EQ(NchannelInitJavaOutputStream(env, make("java/lang/Object")), nullptr);
  EXPECT_EQ(NchannelInitJavaOutputStream(env, nullptr), nullptr);
  // A failed method lookup in JNI raises NoSuchMethodError, which must be cleared before null is
  // returned.
  EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
}  // namespace glinto::test
