// Request natives of Glinto that need no service: the checksum gives its digest back (the
// leak checker of the ASan build watches), and progress through request handles reads the
// live request, then its final counts, never the freed request.
#include <gtest/gtest.h>

#include <glinto/http/request.h>

#include "common/tempdir.h"
#include "http/request.h"
#include "jni/handles.h"
#include "jni/jvm.h"
#include "jni/natives.h"
#include "jni/progress.h"
#include "jni/state.h"
#include "jni/strings.h"

namespace glinto::test {
namespace {

using jni::HandleKind;
using jni::handles;

class JniApiNatives : public JniTest {};

TEST_F(JniApiNatives, TheChecksumIsTheFilesMd5AndLeavesNothingBehind) {
  TempDir dir("glinto-checksum");
  ASSERT_TRUE(dir.write("a.txt", "hello world"));
  jstring path = jni::new_java_string(env, dir.file("a.txt").c_str());
  for (int i = 0; i < 3; i++) {
    auto hex = static_cast<jstring>(native_uploadComputeFileChecksum(env, nullptr, path));
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(units_of(hex), u"5eb63bbbe01eeed093cb22bb8f5acdc3");
    env->DeleteLocalRef(hex);
  }
  jstring none = jni::new_java_string(env, dir.file("none").c_str());
  EXPECT_EQ(native_uploadComputeFileChecksum(env, nullptr, none), nullptr);
  EXPECT_EQ(native_uploadComputeFileChecksum(env, nullptr, nullptr), nullptr);
}

TEST_F(JniApiNatives, ProgressReadsTheLiveRequestThenItsFinalCounts) {
  httprequest *request = httprequest_create("http://127.0.0.1:9/");
  ASSERT_NE(request, nullptr);
  const jlong handle = handles().reserve(HandleKind::request);
  ASSERT_NE(handle, 0);
  // Reserved, not yet bound: the starting native has not learnt its request.
  EXPECT_EQ(native_getPostLength(env, nullptr, handle), 0);
  ASSERT_TRUE(handles().bind(handle, request));
  // Counts as a transfer's progress callback leaves them; the upload's above 2 GiB read unsigned.
  request->uploadTotal = static_cast<int32_t>(3000000000u);
  request->uploadNow = 400;
  request->downloadTotal = 77;
  request->downloadNow = 70;
  const jlong live[] = {native_getPostLength(env, nullptr, handle), native_getPostProgress(env, nullptr, handle),
                        native_getResponseLength(env, nullptr, handle),
                        native_getResponseProgress(env, nullptr, handle)};
  EXPECT_EQ(live[0], 3000000000);
  EXPECT_EQ(live[1], 400);
  EXPECT_EQ(live[2], 77);
  EXPECT_EQ(live[3], 70);
  // The request's end, as the call record's release does it: the counts first, then the
  // handle; then the request is freed, and the handle still reads what it ended with.
  jni::remember_final_progress(handle, request);
  EXPECT_EQ(handles().retire(handle, HandleKind::request), request);
  httprequest_release(request);
  EXPECT_EQ(native_getPostLength(env, nullptr, handle), 3000000000);
  EXPECT_EQ(native_getPostProgress(env, nullptr, handle), 400);
  EXPECT_EQ(native_getResponseLength(env, nullptr, handle), 77);
  EXPECT_EQ(native_getResponseProgress(env, nullptr, handle), 70);
  // A handle of another kind, or one never issued, reads nothing.
  const jlong call = handles().issue(HandleKind::call, this);
  EXPECT_EQ(native_getResponseLength(env, nullptr, call), 0);
  handles().retire(call, HandleKind::call);
  EXPECT_EQ(native_getPostProgress(env, nullptr, handle + 1), 0);
}

}  // namespace
}  // namespace glinto::test
