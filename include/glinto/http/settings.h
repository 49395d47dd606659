/* Process-wide network settings: proxy and CA bundle. */
#ifndef GLINTO_HTTP_SETTINGS_H
#define GLINTO_HTTP_SETTINGS_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

/* Creates the settings once per process; later calls do nothing. 0, or -1 when it cannot
 * be created. The first setter creates them too (from any thread), so calling this is
 * optional. Requests read the settings when they are finalised, so a change applies to
 * requests finalised later. These settings are process-wide: they apply to every
 * environment. */
GLINTO_API int32_t httpsettings_init(void) GLINTO_NOEXCEPT;

/* Each setter stores a copy (null clears); 0, or -1 when memory runs out. */
GLINTO_API int32_t httpsettings_set_proxy_hostname(const char *hostname) GLINTO_NOEXCEPT;
GLINTO_API int32_t httpsettings_set_proxy_username(const char *username) GLINTO_NOEXCEPT;
GLINTO_API int32_t httpsettings_set_proxy_password(const char *password) GLINTO_NOEXCEPT;
/* Path of a CA bundle file for TLS verification; null returns to libcurl's default. */
GLINTO_API int32_t httpsettings_set_cabundle(const char *path) GLINTO_NOEXCEPT;
/* Stores the low 16 bits of port (70000 -> 4464). */
GLINTO_API int32_t httpsettings_set_proxy_port(int32_t port) GLINTO_NOEXCEPT;
/* 0 no proxy, 1 HTTP, 2 SOCKS4, 3 SOCKS5; any other non-zero type means HTTP. */
GLINTO_API int32_t httpsettings_set_proxy_type(int32_t type) GLINTO_NOEXCEPT;

/* Each string getter returns a new copy (free with Nmem_free), or null when unset or
 * without settings. */
GLINTO_API char *httpsettings_proxy_hostname(void) GLINTO_NOEXCEPT;
GLINTO_API char *httpsettings_proxy_username(void) GLINTO_NOEXCEPT;
GLINTO_API char *httpsettings_proxy_password(void) GLINTO_NOEXCEPT;
GLINTO_API char *httpsettings_cabundle(void) GLINTO_NOEXCEPT;
/* 0 without settings. */
GLINTO_API uint16_t httpsettings_proxy_port(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t httpsettings_proxy_type(void) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
