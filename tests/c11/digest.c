/* Digests, Base64, clocks and randomness through the umbrella header, from C11. */
#include <glinto/glinto.h>

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

/* Checks digests, Base64, clocks and random numbers against known answers or plain bounds. A
   digest takes input until its result is read; after that it can be read again in another form but
   not fed. The streamed encoder instead carries its unfinished group in a state between calls. */
static void digests(void) {
  /* Sized for SHA-1, the longer of the two hex results, so it serves MD5 as well. */
  char hex[NDIGEST_SHA1_HEX_SIZE];
  Ndigest *md5 = Ndigest_create(NDIGEST_MD5);
  CHECK(md5 != NULL);
  CHECK(Ndigest_update(md5, "abc", -1) == 0);
  CHECK(Ndigest_hex(md5, hex) == NDIGEST_MD5_HEX_SIZE);
  CHECK(strcmp(hex, "900150983cd24fb0d6963f7d28e17f72") == 0);
  /* The result has been read, so further input is refused. */
  CHECK(Ndigest_update(md5, "x", 1) == -1);
  CHECK(Ndigest_release(md5) == 0);

  Ndigest *mac = Ndigest_create_mac(NDIGEST_HMAC_SHA1, "Jefe", 4);
  CHECK(Ndigest_update(mac, "what do ya want for nothing?", -1) == 0);
  unsigned char raw[NDIGEST_SHA1_LENGTH];
  CHECK(Ndigest_digest(mac, raw) == NDIGEST_SHA1_LENGTH);
  CHECK(Ndigest_hex(mac, hex) == NDIGEST_SHA1_HEX_SIZE);
  CHECK(strcmp(hex, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79") == 0);
  char *signature = Nbase64_encode(raw, sizeof raw);
  /* 20 bytes are six groups of 3 and 2 left over: 7 * 4 = 28 characters, the last one padding. */
  CHECK(signature != NULL && strlen(signature) == 28 && signature[27] == '=');
  Nmem_free(signature);
  Ndigest_release(mac);
  /* Plain MD5 is not a keyed kind, so no MAC is created. */
  CHECK(Ndigest_create_mac(NDIGEST_MD5, "k", 1) == NULL);
}

static void streamed_base64(void) {
  base64_encodestate state;
  base64_init_encodestate(&state);
  char out[16];
  int32_t n = base64_encode_block("foo", 3, out, &state);
  n += base64_encode_block("ba", 2, out + n, &state);
  /* "ba" leaves a group one byte short; the end call completes it with "=", and the NUL is added
     by hand. */
  n += base64_encode_blockend(out + n, &state);
  out[n] = 0;
  CHECK(strcmp(out, "Zm9vYmE=") == 0);
}

static void clocks_and_random(void) {
  CHECK(Corva_init() == 1);
  uint64_t a = Ntime(NTIME_MONOTONIC), b = Ntime(NTIME_MONOTONIC);
  CHECK(b >= a);
  CHECK(Ntime_epoch() > 1500000000u);
  int32_t value = Nrandom();
  CHECK(value >= 0);
  /* 16 digits and the NUL. */
  char nonce[17];
  CHECK(Nrandom_hexstring(nonce, sizeof nonce) == 0);
  CHECK(strlen(nonce) == 16);
  for (int i = 0; i < 16; i++) CHECK(isxdigit((unsigned char)nonce[i]) && !isupper((unsigned char)nonce[i]));
  CHECK(Nrandom_hexstring(NULL, 17) == -1);
}

int main(void) {
  digests();
  streamed_base64();
  clocks_and_random();
  if (failures) return 1;
  puts("c11 digest: ok");
  return 0;
}
