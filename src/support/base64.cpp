/*
 * Encodes bytes as base64, either piece by piece through a caller-held state or in one call that
 * returns a new string. The state carries the bits left over between blocks, so input may be split
 * anywhere and still give the same text. A stream runs from base64_init_encodestate through any
 * number of base64_encode_block calls to one base64_encode_blockend, which adds the padding.
 * Nbase64_encode follows that same path in small slices and collects the characters in an Nbuffer.
 */
#include <glinto/support/digest.h>
#include <glinto/support/memory.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "support/owned.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Has to stay a multiple of 3 and in step with the 16-byte scratch array in Nbase64_encode: 12 / 3
// * 4 = 16.
constexpr int32_t kSlice = 12;  // input bytes per step of Nbase64_encode: 16 characters out

}  // namespace

extern "C" {

GLINTO_API void base64_init_encodestate(base64_encodestate *state) noexcept {
  if (!state) return;
  state->step = 0;
  state->pending = 0;
  state->groups = 0;
}

// Writes no terminator and does not check for room; three bytes give four characters. A negative
// length means the input is NUL-terminated text.
GLINTO_API int32_t base64_encode_block(const void *input, int32_t length, char *output,
                                       base64_encodestate *state) noexcept {
  if (!input || !output || !state) return 0;
  size_t n = length < 0 ? std::strlen(static_cast<const char *>(input)) : static_cast<size_t>(length);
  const auto *in = static_cast<const unsigned char *>(input);
  char *out = output;
  for (size_t i = 0; i < n; i++) {
    unsigned char byte = in[i];
    // For "Man", 0x4D gives index 19 (T) and leaves 16, 0x61 gives 16 | 6 = 22 (W) and leaves 4,
    // and 0x6E gives 4 | 1 = 5 (F) and 46 (u): "TWFu".
    switch (state->step) {
      case 0:
        *out++ = kAlphabet[byte >> 2];
        // The leftover bits are stored already shifted to their place in the next index, so the
        // next byte only has to be or-ed in.
        state->pending = static_cast<uint8_t>((byte & 0x03) << 4);
        state->step = 1;
        break;
      case 1:
        *out++ = kAlphabet[state->pending | (byte >> 4)];
        state->pending = static_cast<uint8_t>((byte & 0x0f) << 2);
        state->step = 2;
        break;
      default:
        *out++ = kAlphabet[state->pending | (byte >> 6)];
        *out++ = kAlphabet[byte & 0x3f];
        state->pending = 0;
        state->step = 0;
        state->groups++;
        break;
    }
  }
  return static_cast<int32_t>(out - output);
}

// Flushes the leftover bits and pads the last group to four characters: "M" ends as "TQ==", "Ma"
// as "TWE=". The state is not reset, so another stream has to begin with base64_init_encodestate.
GLINTO_API int32_t base64_encode_blockend(char *output, base64_encodestate *state) noexcept {
  if (!output || !state) return 0;
  switch (state->step) {
    case 1:
      output[0] = kAlphabet[state->pending & 0x3f];
      output[1] = '=';
      output[2] = '=';
      return 3;
    case 2:
      output[0] = kAlphabet[state->pending & 0x3f];
      output[1] = '=';
      return 2;
    default:
      return 0;
  }
}

GLINTO_API char *Nbase64_encode(const void *bytes, int32_t length) noexcept {
  if (!bytes) return nullptr;
  size_t n = length < 0 ? std::strlen(static_cast<const char *>(bytes)) : static_cast<size_t>(length);
  // Sized for the whole text and its NUL at once: growing by slices would copy it over and over.
  const uint64_t size = 4 * ((static_cast<uint64_t>(n) + 2) / 3) + 3;
  if (size > INT32_MAX) return nullptr;
  glinto::Owned<&Nbuffer_fini> buffer(Nbuffer_init(size < 16 ? 16 : static_cast<int32_t>(size)));
  if (!buffer) return nullptr;
  base64_encodestate state;
  base64_init_encodestate(&state);
  const auto *in = static_cast<const unsigned char *>(bytes);
  char out[16];
  for (size_t offset = 0; offset < n; offset += kSlice) {
    int32_t slice = n - offset < static_cast<size_t>(kSlice) ? static_cast<int32_t>(n - offset) : kSlice;
    int32_t count = base64_encode_block(in + offset, slice, out, &state);
    if (Nbuffer_append(buffer.get(), out, count) != count) return nullptr;
  }
  int32_t count = base64_encode_blockend(out, &state);
  if (count > 0 && Nbuffer_append(buffer.get(), out, count) != count) return nullptr;
  // The NUL goes in as data so that even the empty input gives an allocated string.
  if (Nbuffer_append(buffer.get(), "", 1) != 1) return nullptr;
  // Detaching destroys the buffer record and leaves the characters to the caller, so the holder
  // has to let go of it first.
  return Nbuffer_detach(buffer.release(), nullptr);
}
}
