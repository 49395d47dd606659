// The process-wide totals of glintoSearchCB's downloads: images written so far (the number of
// the last "data/photo%d.jpg") and their bytes.
#pragma once

#include <cstdint>

namespace glinto::api {

int32_t search_callback_downloads() noexcept;
int64_t search_callback_bytes() noexcept;

}  // namespace glinto::api
