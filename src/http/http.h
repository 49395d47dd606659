// What the other layers may use of the http layer besides its public headers
// (<glinto/http/...>). Every other header in src/http/ is the layer's own: the
// records of the looper, pool and request change with their implementation.
// Who may include what: cmake/check_layers.cmake.
#pragma once

#include <glinto/http/looper.h>
#include <glinto/http/request.h>

namespace glinto::http {

// True on the looper's own thread (inside a completion callback), which can neither
// wait for nor free the looper.
bool looper_on_own_thread(const httppoollooper *looper) noexcept;

// Clears the upload source without releasing its channel, owned or not: the caller
// takes the channel back from a request that never reached a pool. Null is ignored.
void request_forget_upload(httprequest *request) noexcept;
// The same for the response channel (httprequest_setchannel): forgotten unflushed and
// unreleased, owned or not. Null is ignored.
void request_forget_channel(httprequest *request) noexcept;

}  // namespace glinto::http
