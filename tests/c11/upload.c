/* The upload API through the umbrella header, from C11: checksums over byte arrays, the
 * duplicate reply reader, and the refusals that need no service. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* The checksum's hex of bytes, into hex; 1 on success. */
static int checksum(const void *bytes, int32_t length, char hex[NDIGEST_MD5_HEX_SIZE]) {
  char *copy = Nmem_malloc((size_t)length);
  if (!copy) return 0;
  memcpy(copy, bytes, (size_t)length);
  Nchannel *channel = NchannelInitByteArray(copy, length);
  Ndigest *digest = Ndigest_create(NDIGEST_MD5);
  int ok = glintoUploadComputeChannelChecksum(channel, digest) == 1 && Ndigest_hex(digest, hex) == NDIGEST_MD5_HEX_SIZE;
  Ndigest_release(digest);
  NchannelRelease(channel);
  return ok;
}

int main(void) {
  char hex[NDIGEST_MD5_HEX_SIZE];
  CHECK(checksum("abc", 3, hex) && strcmp(hex, "900150983cd24fb0d6963f7d28e17f72") == 0);
  /* A JPEG: only "abc" between the scan header and the end of image counts. */
  static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x03, 'x',  0xFF, 0xDA,
                                       0x00, 0x02, 'a',  'b',  'c',  0xFF, 0xD9, 'z'};
  CHECK(checksum(jpeg, sizeof jpeg, hex) && strcmp(hex, "900150983cd24fb0d6963f7d28e17f72") == 0);
  CHECK(!checksum(jpeg, sizeof jpeg - 2, hex));
  CHECK(glintoUploadComputeFileChecksum("/nonexistent/file.jpg", NULL) == 0);

  json_t *reply = json_loads("{\"photo_hashes\": {\"photo_hash\": [{\"is_dup\": 1}]}}", 0, NULL);
  CHECK(glintoGetUploadCheckDuplicateResult(reply) == 1);
  json_decref(reply);

  CHECK(glintoUpload(NULL, 0, NULL, NULL, NULL, NULL, 0, 0, 0, GLINTO_UPLOAD_PUBLIC, 0, 0, 0, -1, NULL, NULL) == NULL);
  CHECK(glintoUploadBuddyIconFile(NULL, NULL, NULL, -1, NULL, NULL) == NULL);
  CHECK(glintoUploadCheckDuplicate(NULL, "u", "h", NULL, NULL) == NULL);
  CHECK(glintoGetUploadTickets(NULL, "t", NULL, NULL) == NULL);
  CHECK(glintoResumableUploadStart(NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, -1, NULL, NULL) == NULL);
  CHECK(glintoResumableUploadTransfer(NULL, NULL, "u", "i", 0, 1, -1, NULL, NULL) == NULL);
  CHECK(glintoResumableUploadTransferFile(NULL, "p", "u", "i", 0, 1, -1, NULL, NULL) == NULL);
  if (failures) fprintf(stderr, "%d failures\n", failures);
  return failures ? 1 : 0;
}
