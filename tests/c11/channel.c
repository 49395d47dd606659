/* Byte channels through the umbrella header from plain C11. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Runs channels over three backings: a byte array, a stdio stream with its descriptor, and
   callbacks supplied by the test. Each case creates its channel, checks the counts that reads and
   writes return, and ends with the release. The file case writes through one channel and reads the
   same temporary file back through another, so the flush and the rewind must come in between. */
static void byte_array(void) {
  char *bytes = Nmem_strdup("0123456789");
  Nchannel *c = NchannelInitByteArray(bytes, 10);
  char got[16] = {0};
  CHECK(NchannelReadable(c) == 1 && NchannelWritable(c) == 0);
  CHECK(NchannelRead(c, got, 4) == 4 && memcmp(got, "0123", 4) == 0);
  /* Pushed bytes come out ahead of the array's own: the fetch below asks for 5 and gets just these
     2. */
  CHECK(NchannelPush(c, "xy", 2) == 2);
  int32_t count = 0;
  const char *piece = NchannelFetch(c, 5, &count);
  CHECK(count == 2 && memcmp(piece, "xy", 2) == 0);
  /* The limit counts from the start of the array and leaves pushed bytes out: 4 were read, so a
     length of 6 leaves 2, "45". */
  CHECK(NchannelSetLength(c, 6) == 0 && NchannelGetLength(c) == 6);
  CHECK(NchannelRead(c, got, 16) == 2 && memcmp(got, "45", 2) == 0);
  CHECK(NchannelEof(c) == 1);
  CHECK(NchannelResetLength(c) == 0 && NchannelGetLength(c) == -1);
  /* With the limit lifted, 10 - 6 = 4 bytes remain, so a skip of 100 reports 4. */
  CHECK(NchannelSkip(c, 100) == 4);
  CHECK(NchannelWrite(c, "no", 2) == -1);
  CHECK(NchannelRelease(c) == 0);
}

static void files(void) {
  FILE *stream = tmpfile();
  CHECK(stream != NULL);
  if (!stream) return;
  Nchannel *out = NchannelInitFile(stream, 1);
  CHECK(NchannelWrite(out, "through a stream", 16) == 16);
  /* The descriptor used below bypasses the stream's buffer, so the bytes must have reached the
     file by then. */
  CHECK(NchannelFlush(out) == 0);
  CHECK(NchannelRelease(out) == 0); /* auto-release off: the stream stays open */
  rewind(stream);

  Nchannel *in = NchannelInitFd(fileno(stream), 0);
  char got[32] = {0};
  CHECK(NchannelRead(in, got, 32) == 16 && strcmp(got, "through a stream") == 0);
  CHECK(NchannelFetch(in, 1, NULL) == NULL);
  CHECK(NchannelEof(in) == 0); /* descriptors end with a read of nothing */
  CHECK(NchannelRelease(in) == 0);
  fclose(stream);
}

static int closes;
static int32_t count_close(Nchannel *channel) {
  /* Adds the engine's value, 1, so closes == 1 shows both a single close and the right engine
     pointer. */
  closes += *(int *)NchannelGetEngine(channel);
  return 0;
}
static int32_t take_three(Nchannel *channel, const void *bytes, int32_t count) {
  (void)channel;
  (void)bytes;
  /* Takes at most 3 bytes a call, so the write of 10 succeeds only if the channel repeats it: 3 +
     3 + 3 + 1. */
  return count < 3 ? count : 3;
}

static void generic(void) {
  int engine = 1;
  Nchannel *c = NchannelInitGeneric("counter", &engine, NULL, take_three, NULL, count_close);
  CHECK(NchannelWritable(c) == 1);
  CHECK(NchannelWrite(c, "ten bytes!", 10) == 10);
  CHECK(NchannelSetAutoRelease(c, 1) == 0 && NchannelGetAutoRelease(c) == 1);
  CHECK(NchannelRelease(c) == 0 && closes == 1);
  CHECK(NchannelRelease(NULL) == 0 && NchannelEof(NULL) == 1);
}

int main(void) {
  byte_array();
  files();
  generic();
  if (failures) return 1;
  puts("c11 channel: ok");
  return 0;
}
