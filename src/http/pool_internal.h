// What a request reads from the pool it is queued in when it is finalised.
// The pool implements these; the request only calls them.
#pragma once

#include <curl/curl.h>

#include <cstdint>

#include <glinto/http/pool.h>

namespace glinto::http {

CURLSH *pool_share_handle(const httppool *pool) noexcept;
long pool_dns_cache_timeout(const httppool *pool) noexcept;
const char *pool_user_agent(const httppool *pool) noexcept;  // null: libcurl's default
uint64_t pool_user_agent_changes(const httppool *pool) noexcept;
bool pool_ssl_false_start(const httppool *pool) noexcept;

}  // namespace glinto::http
