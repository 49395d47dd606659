/* Export and language-linkage macros shared by every public header. */
#ifndef GLINTO_EXPORT_H
#define GLINTO_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define GLINTO_API __attribute__((visibility("default")))
#define GLINTO_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define GLINTO_API
#define GLINTO_PRINTF(fmt, args)
#endif

#ifdef __cplusplus
#define GLINTO_BEGIN_DECLS extern "C" {
#define GLINTO_END_DECLS }
/* Lets the C++ definitions be noexcept: no exception crosses the C API. */
#define GLINTO_NOEXCEPT noexcept
#else
#define GLINTO_BEGIN_DECLS
#define GLINTO_END_DECLS
#define GLINTO_NOEXCEPT
#endif

#endif
