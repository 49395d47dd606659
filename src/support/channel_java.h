// What the library itself asks of a Java stream channel.
#pragma once

#include <glinto/support/channel.h>

namespace glinto {

// True when channel is a Java stream channel whose stream has failed (thrown): from then
// on it passes no more bytes, so that a stream never receives a body with a hole in it.
bool java_stream_failed(const Nchannel *channel) noexcept;

}  // namespace glinto
