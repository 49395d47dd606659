// A private copy of the process-wide network settings, for a pool's driving thread:
// taken again only when a setter has changed them since, so that finalising a request
// reads neither the settings' lock nor a fresh copy of the CA path.
#pragma once

#include <cstdint>

#include "support/owned.h"

namespace glinto::http {

struct NetworkSettings {
  int32_t proxyType = 0;
  glinto::OwnedText proxyHost;
  uint16_t proxyPort = 0;
  glinto::OwnedText proxyUser;
  glinto::OwnedText proxyPassword;
  glinto::OwnedText caBundle;
  uint64_t generation = UINT64_MAX;  // of the settings copied; none yet

  // Copies the settings (all under one lock) when they changed since the last copy.
  // False when memory runs out; the copy then is taken again next time.
  bool refresh() noexcept;
};

}  // namespace glinto::http
