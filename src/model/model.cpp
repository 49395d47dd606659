#include "model/model.h"

namespace glinto::model {

char *(*duplicate_text)(const char *text) noexcept = Nmem_strdup;

void release_element(void *element) noexcept { nobject_release(element); }

}  // namespace glinto::model
