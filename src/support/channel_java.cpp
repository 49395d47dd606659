// Channels over Java input and output streams.
#include <glinto/support/jnichannel.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "support/channel.h"
#include "support/channel_java.h"
#include "support/jni_utils.h"
#include "support/log.h"

namespace {

constexpr char kTag[] = "corva::jni";
constexpr jint kTransferSize = NCHANNEL_BUFFER_SIZE;

// Holds no JNI environment: the callbacks run on whatever thread uses the channel, and
// take that thread's own.
struct JavaStream {
  JavaVM *vm = nullptr;
  jobject stream = nullptr;  // global references
  jbyteArray transfer = nullptr;
  jclass streamClass = nullptr;
  jmethodID read = nullptr;   // read([BII)I, input form
  jmethodID write = nullptr;  // write([BII)V, output form
  jmethodID close = nullptr;  // close()V, when the class has one
  bool failed = false;        // the stream threw: nothing more goes to or comes from it
};

JavaStream *engine_of(Nchannel *channel) noexcept { return static_cast<JavaStream *>(NchannelGetEngine(channel)); }

JNIEnv *env_of(const JavaStream *engine) noexcept { return glinto::jni::thread_env(engine->vm); }

// True (after clearing it) when the stream threw.
bool threw(JNIEnv *env, JavaStream *engine) noexcept {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  engine->failed = true;
  return true;
}

void free_engine(JNIEnv *env, JavaStream *engine) noexcept {
  std::unique_ptr<JavaStream> owned(engine);
  if (!env) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      glinto::log_error(kTag, "no JNI environment on this thread: a Java stream's references are lost");
    return;
  }
  for (jobject ref :
       {engine->stream, static_cast<jobject>(engine->transfer), static_cast<jobject>(engine->streamClass)})
    if (ref) env->DeleteGlobalRef(ref);
}

int32_t read_stream(Nchannel *channel, void *destination, int32_t capacity) noexcept {
  JavaStream *engine = engine_of(channel);
  if (!engine || engine->failed) return -1;
  if (capacity <= 0) return 0;
  JNIEnv *env = env_of(engine);
  if (!env) return -1;
  const jint wanted = std::min(capacity, kTransferSize);
  jint count = 0;
  // A stream may return 0 once without being at its end; twice in a row ends the reading.
  for (int attempt = 0; attempt < 2 && count == 0; attempt++) {
    count = env->CallIntMethod(engine->stream, engine->read, engine->transfer, 0, wanted);
    if (threw(env, engine)) return -1;
  }
  if (count <= 0) return -1;
  // More than asked for breaks the stream's contract and would overrun the destination.
  if (count > wanted) {
    engine->failed = true;
    return -1;
  }
  env->GetByteArrayRegion(engine->transfer, 0, count, static_cast<jbyte *>(destination));
  if (threw(env, engine)) return -1;
  return count;
}

int32_t write_stream(Nchannel *channel, const void *bytes, int32_t count) noexcept {
  JavaStream *engine = engine_of(channel);
  if (!engine || engine->failed) return -1;
  if (count <= 0) return 0;
  JNIEnv *env = env_of(engine);
  if (!env) return -1;
  // NchannelWrite calls again for the rest.
  const jint n = std::min(count, kTransferSize);
  env->SetByteArrayRegion(engine->transfer, 0, n, static_cast<const jbyte *>(bytes));
  if (threw(env, engine)) return -1;
  env->CallVoidMethod(engine->stream, engine->write, engine->transfer, 0, n);
  if (threw(env, engine)) return -1;
  return n;
}

int32_t close_stream(Nchannel *channel) noexcept {
  JavaStream *engine = engine_of(channel);
  if (!engine) return -1;
  JNIEnv *env = env_of(engine);
  if (env && NchannelGetAutoRelease(channel) && engine->close) {
    env->CallVoidMethod(engine->stream, engine->close);
    threw(env, engine);
  }
  free_engine(env, engine);
  return 0;
}

// The method, or null with the lookup's NoSuchMethodError cleared.
jmethodID method(JNIEnv *env, jclass owner, const char *name, const char *signature) noexcept {
  jmethodID id = env->GetMethodID(owner, name, signature);
  if (!id) env->ExceptionClear();
  return id;
}

Nchannel *make(JNIEnv *env, jobject stream, bool writable) noexcept {
  if (!env || !stream) return nullptr;
  std::unique_ptr<JavaStream> engine(new (std::nothrow) JavaStream);
  if (!engine || env->GetJavaVM(&engine->vm) != JNI_OK) return nullptr;
  jclass streamClass = env->GetObjectClass(stream);
  if (!streamClass) return nullptr;
  engine->read = writable ? nullptr : method(env, streamClass, "read", "([BII)I");
  engine->write = writable ? method(env, streamClass, "write", "([BII)V") : nullptr;
  engine->close = method(env, streamClass, "close", "()V");
  jbyteArray transfer = (writable ? engine->write : engine->read) ? env->NewByteArray(kTransferSize) : nullptr;
  if (!transfer) env->ExceptionClear();
  if (transfer) {
    engine->stream = env->NewGlobalRef(stream);
    engine->transfer = static_cast<jbyteArray>(env->NewGlobalRef(transfer));
    engine->streamClass = static_cast<jclass>(env->NewGlobalRef(streamClass));
    env->DeleteLocalRef(transfer);
  }
  env->DeleteLocalRef(streamClass);
  if (!engine->stream || !engine->transfer || !engine->streamClass) {
    free_engine(env, engine.release());
    return nullptr;
  }
  Nchannel *channel = NchannelInitGeneric("javastream", engine.get(), writable ? nullptr : read_stream,
                                          writable ? write_stream : nullptr, nullptr, close_stream);
  if (!channel) {
    free_engine(env, engine.release());
    return nullptr;
  }
  (void)engine.release();  // the close callback's now
  return channel;
}

}  // namespace

bool glinto::java_stream_failed(const Nchannel *channel) noexcept {
  if (!channel || (channel->read_fn != read_stream && channel->write_fn != write_stream)) return false;
  const auto *engine = static_cast<const JavaStream *>(channel->engine);
  return engine && engine->failed;
}

extern "C" {

GLINTO_API Nchannel *NchannelInitJavaInputStream(JNIEnv *env, jobject stream) noexcept {
  return make(env, stream, false);
}

GLINTO_API Nchannel *NchannelInitJavaOutputStream(JNIEnv *env, jobject stream) noexcept {
  return make(env, stream, true);
}

}  // extern "C"
