// What the JVM tests need of the library that Java has no native for: the process-wide
// base of image addresses, pointed at the local photo service's image host.
#include <jni.h>

#include <glinto/model/photo.h>

#include <string>

extern "C" JNIEXPORT jint JNICALL
Java_com_kelva_mobile_client_android_share_glinto_TestHooks_setStaticHost(JNIEnv *env, jclass, jstring base) {
  if (!base) return glintoPhoto_setStaticHost(nullptr);
  const char *text = env->GetStringUTFChars(base, nullptr);  // an ASCII address
  if (!text) return -1;
  const std::string copy(text);
  env->ReleaseStringUTFChars(base, text);
  return glintoPhoto_setStaticHost(copy.c_str());
}
