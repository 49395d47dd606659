// Readable channels over a byte array in memory.
#include "support/channel.h"

#include <climits>
#include <cstring>

// On success the channel owns the bytes and frees them on release, unless NchannelResetBuffer
// makes it forget them; on failure they stay with the caller. A negative length means
// NUL-terminated text.
extern "C" GLINTO_API Nchannel *NchannelInitByteArray(void *bytes, int32_t length) noexcept {
  if (!bytes) {
    length = 0;
  } else if (length < 0) {
    size_t text = std::strlen(static_cast<const char *>(bytes));
    length = text > INT32_MAX ? INT32_MAX : static_cast<int32_t>(text);
  }
  Nchannel *channel = NchannelInitGeneric("bytes", nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!channel) return nullptr;
  channel->array.data.reset(static_cast<uint8_t *>(bytes));
  channel->array.length = length;
  return channel;
}
