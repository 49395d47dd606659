// Strings across the JNI boundary in standard UTF-8, both ways. JNI's own UTF functions
// speak modified UTF-8, which encodes a character outside the BMP as two 3-byte surrogate
// sequences (CESU-8) and NUL as two bytes; the library and the service speak UTF-8. So
// strings travel as UTF-16 through GetStringRegion and NewString, converted here.
// Malformed input never fails a conversion: an unpaired surrogate from Java and every
// maximal ill-formed subsequence of UTF-8 (Unicode 15, section 3.9) become U+FFFD.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace glinto::jni {

// A Java string argument as UTF-8, for the native's duration.
//
//   JavaString name(env, p0);
//   if (!name.ok()) return 0;            // the VM's exception stays pending for Java
//   call(name.c_str());                  // null for a null Java string
class JavaString {
 public:
  JavaString(JNIEnv *env, jstring text) noexcept;
  JavaString(JavaString &&) noexcept = default;
  JavaString &operator=(JavaString &&) noexcept = default;

  // False when a non-null string could not be read; the native then gives up at once
  // without further JNI calls, since the VM may have an exception pending.
  bool ok() const noexcept { return ok_; }
  // Null for a null Java string and after a failed conversion.
  const char *c_str() const noexcept { return present_ ? text_.c_str() : nullptr; }
  // The UTF-8 bytes (a Java string may hold U+0000, which stays in them).
  std::string_view bytes() const noexcept { return text_; }
  int32_t length() const noexcept { return static_cast<int32_t>(text_.size()); }

 private:
  std::string text_;
  bool present_ = false;
  bool ok_ = true;
};

// A new Java string from UTF-8, or null for null. Null also when the VM cannot make it;
// its exception is then cleared, as the caller reports the failure by the null.
jstring new_java_string(JNIEnv *env, const char *utf8) noexcept;
jstring new_java_string(JNIEnv *env, std::string_view utf8) noexcept;

}  // namespace glinto::jni
