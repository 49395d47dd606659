/*
 * Converts text between Java's UTF-16 and UTF-8 by decoding each code point and encoding it again.
 * JavaString copies the units out of the VM, onto the stack when they fit, and hands them to
 * utf8_from_utf16. new_java_string tries a plain ASCII copy first and otherwise goes through
 * utf16_from_utf8. The two directions treat a VM exception differently: reading leaves it pending,
 * while making a string clears it.
 */
#include "jni/strings.h"

#include <memory>
#include <new>
#include <vector>

namespace glinto::jni {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool high_surrogate(uint32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool low_surrogate(uint32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf8(std::string &out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void utf8_from_utf16(const jchar *units, size_t count, std::string &out) {
  // Three bytes per unit is the upper bound: a surrogate pair takes two units but only four bytes.
  // The appends below therefore never reallocate.
  out.reserve(count * 3);
  for (size_t i = 0; i < count; i++) {
    uint32_t c = units[i];
    if (high_surrogate(c) && i + 1 < count && low_surrogate(units[i + 1])) {
      // Each surrogate carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      i++;
    } else if (high_surrogate(c) || low_surrogate(c)) {
      c = kReplacement;
    }
    append_utf8(out, c);
  }
}

void append_utf16(std::vector<jchar> &out, uint32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<jchar>(c));
  } else {
    // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and lower
    // ten bits 0x200 give DE00.
    c -= 0x10000;
    out.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
    out.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
  }
}

// The well-formed sequences of Unicode's table 3-7: the lead byte fixes how many
// continuation bytes follow and the range of the first one (which rules out overlong
// forms, surrogates and values above U+10FFFF). A sequence that breaks off is replaced as
// far as it went, and the byte that broke it is read again as a new start.
void utf16_from_utf8(std::string_view in, std::vector<jchar> &out) {
  // No sequence yields more units than it has bytes (four bytes make two units), so this is
  // enough.
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto lead = static_cast<uint8_t>(in[i++]);
    if (lead < 0x80) {
      out.push_back(lead);
      continue;
    }
    int follow = 0;
    uint32_t c = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2, c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3, c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Stray continuation bytes, C0, C1 and F5 to FF cannot start a sequence; each becomes one
      // U+FFFD.
      out.push_back(kReplacement);
      continue;
    }
    bool whole = true;
    for (int k = 0; k < follow; k++) {
      const auto next = i < in.size() ? static_cast<uint8_t>(in[i]) : 0;
      // The offending byte is not consumed. E2 82 41 stops at 41 with i still on it, giving U+FFFD
      // and then the letter A.
      if (i >= in.size() || next < low || next > high) {
        whole = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
      i++;
      // The narrowed range applies to the first continuation byte only.
      low = 0x80, high = 0xBF;
    }
    append_utf16(out, whole ? c : kReplacement);
  }
}

}  // namespace

JavaString::JavaString(JNIEnv *env, jstring text) noexcept {
  if (!text) return;
  // Failure is assumed until the end, so each early return below reports it. A null string has
  // already returned with ok_ true and present_ false.
  ok_ = false;
  if (!env) return;
  const jsize count = env->GetStringLength(text);
  if (env->ExceptionCheck() || count < 0) return;
  try {
    jchar small[256];
    std::unique_ptr<jchar[]> large;
    jchar *units = small;
    if (static_cast<size_t>(count) > std::size(small)) units = (large = std::make_unique<jchar[]>(count)).get();
    env->GetStringRegion(text, 0, count, units);
    if (env->ExceptionCheck()) return;
    utf8_from_utf16(units, static_cast<size_t>(count), text_);
  } catch (const std::bad_alloc &) {
    text_.clear();
    return;
  }
  present_ = true;
  ok_ = true;
}

jstring new_java_string(JNIEnv *env, std::string_view utf8) noexcept {
  if (!env) return nullptr;
  jstring made = nullptr;
  // Most texts (ids, secrets, addresses) are short ASCII: their units are their bytes, and
  // they need no allocation on the way.
  if (jchar small[128]; utf8.size() <= std::size(small)) {
    size_t i = 0;
    // The copy stops at the first non-ASCII byte; i then falls short of the size and the general
    // conversion starts again from the beginning.
    for (; i < utf8.size() && static_cast<uint8_t>(utf8[i]) < 0x80; i++) small[i] = static_cast<jchar>(utf8[i]);
    if (i == utf8.size()) {
      made = env->NewString(small, static_cast<jsize>(i));
      if (!made) env->ExceptionClear();
      return made;
    }
  }
  try {
    std::vector<jchar> units;
    utf16_from_utf8(utf8, units);
    static constexpr jchar kNone = 0;
    made = env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  if (!made) env->ExceptionClear();
  return made;
}

jstring new_java_string(JNIEnv *env, const char *utf8) noexcept {
  // A string_view must not be built from a null pointer, so null is answered here.
  return utf8 ? new_java_string(env, std::string_view(utf8)) : nullptr;
}

}  // namespace glinto::jni
