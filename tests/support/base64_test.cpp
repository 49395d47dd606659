/*
 * Holds the base64 encoder against fixed vectors and libcrypto's EVP_EncodeBlock. Two helpers
 * return the text as std::string, one from the one-shot call and one from the block encoder fed in
 * pieces, so the same expectation can be applied to both. The streamed path runs init, then the
 * blocks, then blockend, with one state struct carrying the unfinished group from call to call.
 */
#include <gtest/gtest.h>

#include <glinto/support/digest.h>
#include <glinto/support/memory.h>

#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace {

std::string encode(std::string_view bytes) {
  char *text = Nbase64_encode(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_NE(text, nullptr);
  // A null result has already failed the expectation; the empty string only keeps the helper from
  // reading through it.
  std::string out = text ? text : "";
  Nmem_free(text);
  return out;
}

// Feeds the input to the block encoder in pieces of `chunk` bytes.
std::string encode_streamed(std::string_view bytes, size_t chunk) {
  base64_encodestate state;
  base64_init_encodestate(&state);
  std::string out;
  // Room for pieces of up to 48 bytes, which encode to at most 64 characters; the tests use 13 at
  // most.
  char area[64];
  for (size_t offset = 0; offset < bytes.size(); offset += chunk) {
    std::string_view piece = bytes.substr(offset, chunk);
    int32_t n = base64_encode_block(piece.data(), static_cast<int32_t>(piece.size()), area, &state);
    EXPECT_LE(n, static_cast<int32_t>(4 * ((piece.size() + 2) / 3))) << chunk;
    out.append(area, static_cast<size_t>(n));
  }
  int32_t n = base64_encode_blockend(area, &state);
  // After "abcd" 5 of the 8 characters are out, leaving one character and "==", which is the
  // longest possible ending.
  EXPECT_LE(n, 3);
  out.append(area, static_cast<size_t>(n));
  return out;
}

struct Vector {
  std::string_view in, out;
};
// RFC 4648 section 10.
constexpr Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, Rfc4648Vectors) {
  for (const auto &v : kRfc4648) {
    EXPECT_EQ(encode(v.in), v.out) << v.in;
    // The copy guarantees a terminator, which a string_view does not, and lives until the call
    // returns.
    char *text = Nbase64_encode(std::string(v.in).c_str(), -1);  // strlen form
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, v.out) << v.in;
    Nmem_free(text);
    for (size_t chunk : {1u, 2u, 4u, 5u}) EXPECT_EQ(encode_streamed(v.in, chunk), v.out) << v.in << " / " << chunk;
  }
}

// Every byte value, at every length across several 12-byte slices, one-shot and
// split in odd-sized pieces, against libcrypto's encoder.
TEST(Base64, MatchesReferenceEncoderAtEveryLength) {
  std::string bytes;
  // 151 is odd, so the first 256 steps hit each byte value once.
  for (int i = 0; i < 300; i++) bytes += static_cast<char>((i * 151 + 7) & 0xff);
  for (size_t n = 0; n <= bytes.size(); n++) {
    std::string_view in(bytes.data(), n);
    // EVP_EncodeBlock also writes a terminating zero, hence the extra byte; the resize drops it
    // again.
    std::string expect(4 * ((n + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(expect.data()),
                                  reinterpret_cast<const unsigned char *>(in.data()), static_cast<int>(n));
    expect.resize(static_cast<size_t>(written));
    ASSERT_EQ(encode(in), expect) << n;
    for (size_t chunk : {1u, 3u, 7u, 11u, 13u}) ASSERT_EQ(encode_streamed(in, chunk), expect) << n << " / " << chunk;
  }
}

TEST(Base64, LengthsAndPadding) {
  struct Case {
    size_t bytes, chars;
    std::string_view tail;
  };
  const Case cases[] = {
      {0, 0, ""}, {13, 20, "=="}, {16, 24, "=="}, {20, 28, "="}, {12, 16, ""}, {24, 32, ""},
  };
  for (const auto &c : cases) {
    std::string text = encode(std::string(c.bytes, '\xfe'));
    EXPECT_EQ(text.size(), c.chars) << c.bytes;
    EXPECT_TRUE(text.ends_with(c.tail)) << c.bytes;
    // Text ending in "==" also ends in "=", so the tail check alone would accept too much padding.
    EXPECT_TRUE(c.tail.size() == 2 || !text.ends_with("==")) << c.bytes;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  }
}

TEST(Base64, EmptyAndNullInputs) {
  char *empty = Nbase64_encode("", 0);
  ASSERT_NE(empty, nullptr);  // an allocated empty string, not null
  EXPECT_STREQ(empty, "");
  Nmem_free(empty);
  EXPECT_EQ(Nbase64_encode(nullptr, 4), nullptr);

  base64_encodestate state;
  base64_init_encodestate(&state);
  char area[8] = {};
  EXPECT_EQ(base64_encode_block(nullptr, 3, area, &state), 0);
  EXPECT_EQ(base64_encode_block("abc", 3, nullptr, &state), 0);
  EXPECT_EQ(base64_encode_block("abc", 3, area, nullptr), 0);
  // The rejected calls above must not have advanced the state.
  EXPECT_EQ(base64_encode_blockend(area, &state), 0);  // step 0: nothing to finish
  EXPECT_EQ(base64_encode_blockend(nullptr, &state), 0);
  base64_init_encodestate(nullptr);

  // The state records the step and the completed groups.
  EXPECT_EQ(base64_encode_block("abcd", 4, area, &state), 5);
  // "abc" completes one group of 4 characters, and "d" yields the fifth while its last two bits
  // wait in the state.
  EXPECT_EQ(state.step, 1);
  EXPECT_EQ(state.groups, 1);
}

}  // namespace
