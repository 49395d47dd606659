// Base64, one-shot and streaming: the input cut into pieces at offsets the input
// chooses must encode to the one-shot text, which must be OpenSSL's.
#include <glinto/support/digest.h>
#include <glinto/support/memory.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/owned.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view in = glinto::fuzz::as_text(data, size);
  uint8_t cuts = glinto::fuzz::take_byte(in);
  glinto::OwnedText whole(Nbase64_encode(in.data(), glinto::fuzz::length_of(in)));
  require(whole != nullptr);
  std::vector<unsigned char> expected(4 * ((in.size() + 2) / 3) + 1);
  EVP_EncodeBlock(expected.data(), reinterpret_cast<const unsigned char *>(in.data()), static_cast<int>(in.size()));
  require(std::strcmp(whole.get(), reinterpret_cast<const char *>(expected.data())) == 0);

  // Pieces of 1 to 8 bytes, the sizes taken from the first byte's bits in turn.
  base64_encodestate state;
  base64_init_encodestate(&state);
  std::string streamed;
  size_t at = 0;
  for (int step = 0; at < in.size(); step++) {
    size_t piece = std::min<size_t>(in.size() - at, 1 + ((cuts >> (step % 6)) & 7));
    char out[16];
    int32_t n = base64_encode_block(in.data() + at, static_cast<int32_t>(piece), out, &state);
    require(n >= 0 && n <= static_cast<int32_t>(4 * ((piece + 2) / 3)));
    streamed.append(out, static_cast<size_t>(n));
    at += piece;
  }
  char end[4];
  int32_t n = base64_encode_blockend(end, &state);
  require(n >= 0 && n <= 3);
  streamed.append(end, static_cast<size_t>(n));
  require(streamed == whole.get());
  return 0;
}
