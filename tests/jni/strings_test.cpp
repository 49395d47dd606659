// Strings in standard UTF-8 across the boundary, both ways, through the VM's own strings.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "jni/jvm.h"
#include "jni/strings.h"

namespace glinto::test {
namespace {

using jni::JavaString;
using jni::new_java_string;

class JniStrings : public JniTest {};

struct FromJava {
  std::u16string_view units;
  std::string_view utf8;
};
constexpr FromJava kFromJava[] = {
    {u"", ""},
    {u"plain", "plain"},
    {u"caf\u00e9 \u20ac", "caf\xC3\xA9 \xE2\x82\xAC"},
    {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair: 4 bytes, not 6
    {u"a\U0010FFFFb",
     "a\xF4\x8F\xBF\xBF"
     "b"},
    {std::u16string_view(u"x\0y", 3), std::string_view("x\0y", 3)},  // NUL stays one byte
    {u"\xD83D", "\xEF\xBF\xBD"},                                     // lone high surrogate
    {u"\xDE00"
     "z",
     "\xEF\xBF\xBD"
     "z"},  // lone low surrogate
    {u"\xD83D"
     "A",
     "\xEF\xBF\xBD"
     "A"},                                          // high followed by no low
    {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair the wrong way round
};

TEST_F(JniStrings, JavaToUtf8) {
  for (const auto &c : kFromJava) {
    JavaString text(env, java_string(c.units));
    ASSERT_TRUE(text.ok());
    ASSERT_NE(text.c_str(), nullptr);
    EXPECT_EQ(text.bytes(), c.utf8) << testing::PrintToString(std::u16string(c.units));
    EXPECT_EQ(text.length(), static_cast<int32_t>(c.utf8.size()));
  }
  // A long string (beyond the converter's stack buffer) survives whole.
  std::u16string longText;
  std::string longUtf8;
  for (int i = 0; i < 1000; i++) {
    longText += u"\u00e9\U0001F600";
    longUtf8 += "\xC3\xA9\xF0\x9F\x98\x80";
  }
  EXPECT_EQ(JavaString(env, java_string(longText)).bytes(), longUtf8);
}

struct ToJava {
  std::string_view utf8;
  std::u16string_view units;
};
constexpr ToJava kToJava[] = {
    {"", u""},
    {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00e9 \u20ac"},
    {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"\x80x", u"\xFFFDx"},                                                  // a continuation byte alone
    {"\xC0\xAF", u"\xFFFD\xFFFD"},                                          // overlong '/'
    {"\xC0\x80", u"\xFFFD\xFFFD"},                                          // modified UTF-8's NUL
    {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},                                // overlong, three bytes
    {"\xF0\x8F\xBF\xBF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},                      // overlong, four bytes
    {"\xED\xA0\xBD\xED\xB8\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},  // CESU-8 surrogates
    {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},                      // above U+10FFFF
    {"\xF5\xFF\xFE", u"\xFFFD\xFFFD\xFFFD"},                                // bytes that never occur
    {"\xF0\x9F\x98", u"\xFFFD"},                                            // truncated at the end: one replacement
    {"\xF0\x9F"
     "A",
     u"\xFFFD"
     "A"},  // broken off, the next byte read afresh
    {"\xE2\x82"
     "\xC3\xA9",
     u"\xFFFD\u00e9"},
};

TEST_F(JniStrings, Utf8ToJava) {
  for (const auto &c : kToJava) {
    jstring text = new_java_string(env, c.utf8);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(units_of(text), c.units) << testing::PrintToString(std::string(c.utf8));
    env->DeleteLocalRef(text);
  }
  // Around the length up to which ASCII takes the short way, and a last byte that is not ASCII.
  for (auto [utf8, units] : {std::pair{std::string(128, 'a'), std::u16string(128, u'a')},
                             std::pair{std::string(129, 'a'), std::u16string(129, u'a')},
                             std::pair{std::string(126, 'a') + "\xC3\xA9", std::u16string(126, u'a') + u"\u00e9"}}) {
    jstring text = new_java_string(env, utf8);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(units_of(text), units) << utf8.size() << " bytes";
    env->DeleteLocalRef(text);
  }
}

TEST_F(JniStrings, NullStaysNull) {
  JavaString none(env, nullptr);
  EXPECT_TRUE(none.ok());
  EXPECT_EQ(none.c_str(), nullptr);
  EXPECT_EQ(new_java_string(env, static_cast<const char *>(nullptr)), nullptr);
}

}  // namespace
}  // namespace glinto::test
