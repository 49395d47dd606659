// URL parameters: percent-encoding and -decoding of any bytes, lists built from the
// pairs of a form-like input, their formatting, sorting and merging, and the login
// chain's form reply reader over the formatted text. Checks that decoding undoes
// encoding, that a measure matches what is written, and that formatting and reading
// back give the same pairs.
#include <glinto/http/urlparams.h>
#include <glinto/support/memory.h>

#include <cstring>
#include <string>
#include <string_view>

#include "client/login.h"
#include "fuzz_input.h"
#include "support/owned.h"

namespace {

using namespace glinto::fuzz;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::string run(int32_t (*codec)(Nbuffer *, const char *, int32_t), std::string_view in) {
  int32_t measured = codec(nullptr, in.data(), length_of(in));
  Nbuffer *buffer = Nbuffer_init(4);
  require(buffer != nullptr);
  int32_t written = codec(buffer, in.data(), length_of(in));
  require(written == measured && Nbuffer_status(buffer) == 0);
  std::string out(Nbuffer_data(buffer), static_cast<size_t>(Nbuffer_length(buffer)));
  Nbuffer_fini(buffer);
  require(static_cast<int32_t>(out.size()) == written);
  return out;
}

bool hex(char c) { return std::strchr("0123456789ABCDEF", c) && c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view in = as_text(data, size);
  std::string encoded = run(urlparams_encode, in);
  for (size_t i = 0; i < encoded.size(); i++) {
    if (encoded[i] != '%') continue;
    require(i + 2 < encoded.size() && hex(encoded[i + 1]) && hex(encoded[i + 2]));
    i += 2;
  }
  require(run(urlparams_decode, encoded) == in);
  std::string decoded = run(urlparams_decode, in);
  require(decoded.size() <= in.size());

  // The input as the pairs of a form, raw.
  glinto::Owned<&urlparams_release> list(urlparams_create());
  require(list != nullptr);
  for (std::string_view pair : split(in, '&')) {
    size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    const char *value = eq == std::string_view::npos ? nullptr : pair.data() + eq + 1;
    int32_t valueLength = value ? length_of(pair.substr(eq + 1)) : -1;
    require(urlparams_addBlob(list.get(), key.data(), length_of(key), 0, value, valueLength, 0) == 0);
  }
  glinto::OwnedText formatted(urlparams_format(list.get()));
  int32_t count = urlparams_length(list.get());
  require((count == 0) == !formatted);
  if (formatted) {
    require(static_cast<int32_t>(std::strlen(formatted.get())) == urlparams_append(list.get(), nullptr));
    // The form reply reader gives back every pair with a key, an absent value as "".
    glinto::Owned<&urlparams_release> back(
        glinto::client::parse_form_reply(formatted.get(), static_cast<int32_t>(std::strlen(formatted.get()))));
    require(back != nullptr);
    int32_t j = 0;
    for (int32_t i = 0; i < count; i++) {
      int32_t keyLength = 0, valueLength = 0;
      const char *key = urlparams_key(list.get(), i, &keyLength);
      const char *value = urlparams_value(list.get(), i, &valueLength);
      if (!key || keyLength == 0) continue;
      int32_t backKeyLength = 0, backValueLength = 0;
      const char *backKey = urlparams_key(back.get(), j, &backKeyLength);
      const char *backValue = urlparams_value(back.get(), j, &backValueLength);
      j++;
      require(backKey && std::string_view(backKey, backKeyLength) == std::string_view(key, keyLength));
      std::string_view expected = value ? std::string_view(value, valueLength) : std::string_view();
      require(std::string_view(backValue ? backValue : "", backValue ? backValueLength : 0) == expected);
    }
    require(j == urlparams_length(back.get()));
  }

  // Sorting orders the keys by their bytes; merging a list into itself doubles it.
  require(urlparams_merge(list.get(), list.get()) == count);
  require(urlparams_sort(list.get()) == 2 * count);
  for (int32_t i = 1; i < 2 * count; i++) {
    int32_t a = 0, b = 0;
    const char *ka = urlparams_key(list.get(), i - 1, &a);
    const char *kb = urlparams_key(list.get(), i, &b);
    if (!ka || !kb) continue;
    require(std::string_view(ka, a) <= std::string_view(kb, b));
  }
  return 0;
}
