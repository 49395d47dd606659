// The Java bridge's string conversions between UTF-8 and UTF-16, both ways. They sit
// behind JNIEnv calls; the conversions themselves need no VM, so this target compiles
// their file in and calls them directly. Checks: well-formed UTF-8 survives the round
// trip unchanged, ill-formed input becomes U+FFFD and converting the result again gives
// the same units; UTF-16 keeps every unit but an unpaired surrogate.
#include "jni/strings.cpp"

#include <algorithm>
#include <string_view>

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

size_t count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) n++;
  return n;
}

bool surrogate(jchar unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace glinto::jni;
  std::string_view utf8(reinterpret_cast<const char *>(data), size);
  std::vector<jchar> units;
  utf16_from_utf8(utf8, units);
  std::string back;
  utf8_from_utf16(units.data(), units.size(), back);
  std::vector<jchar> again;
  utf16_from_utf8(back, again);
  require(again == units);
  size_t replaced = static_cast<size_t>(std::count(units.begin(), units.end(), jchar{0xFFFD}));
  if (replaced == count(utf8, "\xEF\xBF\xBD")) require(back == utf8);

  std::vector<jchar> java(size / 2);
  for (size_t i = 0; i < java.size(); i++) java[i] = static_cast<jchar>(data[2 * i] | (data[2 * i + 1] << 8));
  std::string fromJava;
  utf8_from_utf16(java.data(), java.size(), fromJava);
  std::vector<jchar> toJava;
  utf16_from_utf8(fromJava, toJava);
  require(toJava.size() == java.size());
  for (size_t i = 0; i < java.size(); i++) require(toJava[i] == java[i] || (surrogate(java[i]) && toJava[i] == 0xFFFD));
  return 0;
}
