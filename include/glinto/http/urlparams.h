/* Ordered request parameters, percent-encoded when formatted. */
#ifndef GLINTO_HTTP_URLPARAMS_H
#define GLINTO_HTTP_URLPARAMS_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/support/memory.h>

GLINTO_BEGIN_DECLS

/* An ordered list of name/value pairs. Duplicate names are kept. The list holds raw
 * bytes; percent-encoding (RFC 3986 unreserved set) happens only when it is formatted.
 * A null list reads as empty; adding to it fails with -1. */
typedef struct urlparams urlparams;

GLINTO_API urlparams *urlparams_create(void) GLINTO_NOEXCEPT;
/* Frees the owned copies only; borrowed bytes stay with their owner. Always 0. */
GLINTO_API int32_t urlparams_release(urlparams *list) GLINTO_NOEXCEPT;

/* Adds one pair. A null pointer or a negative length makes that side absent; a borrowed
 * side (flag non-zero) is kept by pointer and must outlive every use of the list, an
 * owned side is copied and NUL-terminated. A pair whose key and value are both empty is
 * refused silently (0). -1 when memory runs out, with the list unchanged. */
GLINTO_API int32_t urlparams_addBlob(urlparams *list, const char *key, int32_t keyLength, int32_t keyBorrowed,
                                     const char *value, int32_t valueLength, int32_t valueBorrowed) GLINTO_NOEXCEPT;
/* Copies both NUL-terminated strings; a null value formats as the bare name. */
GLINTO_API int32_t urlparams_add(urlparams *list, const char *key, const char *value) GLINTO_NOEXCEPT;
/* Adds the decimal text of value. */
GLINTO_API int32_t urlparams_addint(urlparams *list, const char *key, int32_t value) GLINTO_NOEXCEPT;
/* Adds the value with six decimals (1.5 -> "1.500000"), always with a "." whatever the locale. */
GLINTO_API int32_t urlparams_adddouble(urlparams *list, const char *key, double value) GLINTO_NOEXCEPT;

GLINTO_API int32_t urlparams_length(const urlparams *list) GLINTO_NOEXCEPT;
/* Borrowed pointer to the key (or value) of entry index, null when absent; *length (when
 * given) receives its length. Out of range: null and *length untouched. */
GLINTO_API const char *urlparams_key(const urlparams *list, int32_t index, int32_t *length) GLINTO_NOEXCEPT;
GLINTO_API const char *urlparams_value(const urlparams *list, int32_t index, int32_t *length) GLINTO_NOEXCEPT;

/* Appends a copy of every entry of source, borrowed ones included. Returns the number of
 * entries of source (0 when it is empty or destination is null), or -1 when memory runs
 * out, with destination unchanged. */
GLINTO_API int32_t urlparams_merge(urlparams *destination, const urlparams *source) GLINTO_NOEXCEPT;
/* Orders the entries by the raw bytes of their keys, a shorter key first on a common
 * prefix, null keys first. Entries with equal keys are ordered by value by the same rule.
 * Returns the count. */
GLINTO_API int32_t urlparams_sort(urlparams *list) GLINTO_NOEXCEPT;

/* Percent-encodes (or percent-decodes) length bytes into buffer; with a null buffer only
 * measures. Returns the number of bytes written (or that would be written); 0 for null
 * bytes or a length of 0 or below; -1 when the buffer cannot take them. */
GLINTO_API int32_t urlparams_encode(Nbuffer *buffer, const char *bytes, int32_t length) GLINTO_NOEXCEPT;
GLINTO_API int32_t urlparams_decode(Nbuffer *buffer, const char *bytes, int32_t length) GLINTO_NOEXCEPT;

/* Writes the list as an encoded query string ("a=1&b&c=") in its current order; with a
 * null buffer only measures. Returns the byte count, 0 for an empty list, -1 when the
 * buffer cannot take them. */
GLINTO_API int32_t urlparams_append(const urlparams *list, Nbuffer *buffer) GLINTO_NOEXCEPT;
/* The encoded query string as a new string (free with Nmem_free); null for an empty list
 * or when memory runs out. */
GLINTO_API char *urlparams_format(const urlparams *list) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
