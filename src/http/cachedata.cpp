// The body record by which a cacher answers a request.
#include <glinto/support/memory.h>
#include <glinto/http/request.h>

extern "C" {

GLINTO_API cachedata *cachedata_create(void) noexcept {
  auto *data = static_cast<cachedata *>(nobject_create(sizeof(cachedata), cachedata_release));
  if (!data) return nullptr;
  data->data = nullptr;
  data->length = 0;
  return data;
}

GLINTO_API void cachedata_release(void *object) noexcept {
  if (!object) return;
  auto *data = static_cast<cachedata *>(object);
  Nmem_free(data->data);
  Nmem_free(data);
}
}
