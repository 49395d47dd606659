/* Byte channels over descriptors, stdio streams and memory. */
#ifndef GLINTO_SUPPORT_CHANNEL_H
#define GLINTO_SUPPORT_CHANNEL_H

#include <stdint.h>
#include <stdio.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

/* A readable or writable byte stream over four callbacks. A readable channel
 * serves pushed-back bytes first, then its byte array, then its refill buffer,
 * and never more than a declared length when one is set. One thread at a time. */
typedef struct Nchannel Nchannel;

/* Above 0: bytes read into destination; 0: nothing now; below 0: end or failure. */
typedef int32_t (*Nchannel_read_fn)(Nchannel *channel, void *destination, int32_t capacity);
/* Bytes taken; 0 asks to be called again; below 0: failure. */
typedef int32_t (*Nchannel_write_fn)(Nchannel *channel, const void *bytes, int32_t count);
/* 0, or -1 on failure. */
typedef int32_t (*Nchannel_flush_fn)(Nchannel *channel);
/* Releases the engine (closing what it holds when auto-release is set); 0, or -1
 * without an engine. Runs last in NchannelRelease; the channel is still readable
 * through NchannelGetEngine and NchannelGetAutoRelease while it runs. */
typedef int32_t (*Nchannel_close_fn)(Nchannel *channel);

/* The refill buffer's size, and the capacity every refill asks the read callback for. */
#define NCHANNEL_BUFFER_SIZE 16384

/* Writable exactly when a write callback is given. The engine belongs to the close
 * callback once this succeeds; on null the caller still owns it. kind is not kept. */
GLINTO_API Nchannel *NchannelInitGeneric(const char *kind, void *engine, Nchannel_read_fn read, Nchannel_write_fn write,
                                         Nchannel_flush_fn flush, Nchannel_close_fn close) GLINTO_NOEXCEPT;
/* The descriptor or stream is closed on release only when auto-release is set;
 * on null it stays open. */
GLINTO_API Nchannel *NchannelInitFd(int32_t fd, int32_t writable) GLINTO_NOEXCEPT;
GLINTO_API Nchannel *NchannelInitFile(FILE *stream, int32_t writable) GLINTO_NOEXCEPT;
/* A readable channel that takes the bytes over (allocated with Nmem_malloc) and frees
 * them on release; on null they stay with the caller. A negative length means strlen. */
GLINTO_API Nchannel *NchannelInitByteArray(void *bytes, int32_t length) GLINTO_NOEXCEPT;

GLINTO_API int32_t NchannelReadable(const Nchannel *channel) GLINTO_NOEXCEPT;
GLINTO_API int32_t NchannelWritable(const Nchannel *channel) GLINTO_NOEXCEPT;

/* Bytes delivered, 0 to count; a null destination skips them. Once the buffered bytes
 * are used up, reads go from the source straight into destination. */
GLINTO_API int32_t NchannelRead(Nchannel *channel, void *destination, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t NchannelSkip(Nchannel *channel, int32_t count) GLINTO_NOEXCEPT;
/* Up to wanted next bytes in the channel's own storage (at most a refill buffer's worth
 * when they come from the source), their number in *count; null and 0 when nothing is
 * available. Valid until the next call on the channel. */
GLINTO_API const void *NchannelFetch(Nchannel *channel, int32_t wanted, int32_t *count) GLINTO_NOEXCEPT;
/* Puts the bytes in front of everything unread and moves the position back; count, or 0. */
GLINTO_API int32_t NchannelPush(Nchannel *channel, const void *bytes, int32_t count) GLINTO_NOEXCEPT;
/* 1 when nothing more can come: not readable, the declared length reached, or drained
 * after the source reported its end. Descriptor and byte-array sources never report it:
 * their readers see the end as a read that delivers nothing. */
GLINTO_API int32_t NchannelEof(const Nchannel *channel) GLINTO_NOEXCEPT;

/* All bytes, or those written before the write callback failed; -1 when not writable. */
GLINTO_API int32_t NchannelWrite(Nchannel *channel, const void *bytes, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t NchannelFlush(Nchannel *channel) GLINTO_NOEXCEPT;

/* A negative length means unknown. */
GLINTO_API int32_t NchannelSetLength(Nchannel *channel, int64_t length) GLINTO_NOEXCEPT;
GLINTO_API int32_t NchannelResetLength(Nchannel *channel) GLINTO_NOEXCEPT;
GLINTO_API int64_t NchannelGetLength(const Nchannel *channel) GLINTO_NOEXCEPT;
GLINTO_API int32_t NchannelSetAutoRelease(Nchannel *channel, int32_t flag) GLINTO_NOEXCEPT;
GLINTO_API int32_t NchannelGetAutoRelease(const Nchannel *channel) GLINTO_NOEXCEPT;
GLINTO_API void *NchannelGetEngine(const Nchannel *channel) GLINTO_NOEXCEPT;
/* Forgets the byte array without freeing it: for channels over borrowed bytes. */
GLINTO_API int32_t NchannelResetBuffer(Nchannel *channel) GLINTO_NOEXCEPT;
/* Frees the channel's storage, then runs the close callback; a null channel is ignored. */
GLINTO_API int32_t NchannelRelease(Nchannel *channel) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
