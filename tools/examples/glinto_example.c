/* A short tour of the C API: builds the query of a photo search, signs its
 * text with HMAC-SHA1 as a request signer would, and streams a file's bytes
 * through a channel into a SHA-1 digest. Usage: glinto_example [FILE] */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

static int query_and_signature(void) {
  urlparams *params = urlparams_create();
  if (!params) return -1;
  urlparams_add(params, "text", "red fox & friends");
  urlparams_addint(params, "per_page", 25);
  urlparams_add(params, "method", "glinto.photos.search");
  urlparams_add(params, "format", "json");
  urlparams_sort(params);
  char *query = urlparams_format(params);
  urlparams_release(params);
  if (!query) return -1;
  printf("query:      %s\n", query);

  /* The key stands in for "consumer secret&token secret". */
  static const char key[] = "example-secret&";
  Ndigest *mac = Ndigest_create_mac(NDIGEST_HMAC_SHA1, key, (int32_t)strlen(key));
  unsigned char raw[NDIGEST_SHA1_LENGTH];
  int ok = mac && Ndigest_update(mac, query, -1) >= 0 && Ndigest_final(mac) >= 0 && Ndigest_digest(mac, raw) >= 0;
  Ndigest_release(mac);
  Nmem_free(query);
  if (!ok) return -1;
  char *signature = Nbase64_encode(raw, sizeof raw);
  printf("signature:  %s\n", signature ? signature : "(none)");
  Nmem_free(signature);

  char nonce[17];
  Nrandom_hexstring(nonce, sizeof nonce);
  printf("nonce:      %s at %llu\n", nonce, (unsigned long long)Ntime_epoch());
  return 0;
}

static int file_digest(const char *path) {
  FILE *file = fopen(path, "rb");
  if (!file) {
    fprintf(stderr, "cannot open %s\n", path);
    return -1;
  }
  Nchannel *channel = NchannelInitFile(file, 0);
  Ndigest *sha1 = Ndigest_create(NDIGEST_SHA1);
  if (!channel || !sha1) {
    if (channel)
      NchannelRelease(channel);
    else
      fclose(file);
    Ndigest_release(sha1);
    return -1;
  }
  char chunk[8192];
  long long total = 0;
  int32_t n;
  while ((n = NchannelRead(channel, chunk, (int32_t)sizeof chunk)) > 0) {
    Ndigest_update(sha1, chunk, n);
    total += n;
  }
  NchannelRelease(channel);
  fclose(file);
  char hex[NDIGEST_SHA1_HEX_SIZE];
  Ndigest_final(sha1);
  Ndigest_hex(sha1, hex);
  Ndigest_release(sha1);
  printf("sha1:       %s  %s (%lld bytes)\n", hex, path, total);
  return 0;
}

int main(int argc, char **argv) {
  Corva_init();
  if (query_and_signature() != 0) return 1;
  return file_digest(argc > 1 ? argv[1] : argv[0]) == 0 ? 0 : 1;
}
