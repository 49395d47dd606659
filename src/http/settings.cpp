// The process-wide proxy and CA settings: one nobject, created once, read by every
// request at finalisation while Java threads may be changing it.
#include <glinto/http/settings.h>

#include <glinto/support/memory.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "support/owned.h"

namespace {

struct Settings {
  nobject header;
  int32_t proxyType;
  char *proxyHost;
  uint16_t proxyPort;
  char *proxyUser;
  char *proxyPassword;
  char *caBundle;
};

void destroy_settings(void *object) {
  auto *s = static_cast<Settings *>(object);
  for (char *text : {s->proxyHost, s->proxyUser, s->proxyPassword, s->caBundle}) Nmem_free(text);
  Nmem_free(s);
}

std::mutex creation_mutex;
std::atomic<Settings *> instance{nullptr};

Settings *create_settings() noexcept;

// Runs `use` on the settings under their lock; false without settings or lock. A
// setter creates them on first use, so that no call order is needed; a getter before
// any setter has nothing to read and creates nothing.
enum class Create { no, yes };
template <typename Use>
bool with_settings(Use &&use, Create create = Create::no) noexcept {
  Settings *s = instance.load(std::memory_order_acquire);
  if (!s && create == Create::yes) s = create_settings();
  if (!s || nobject_lock(s) != 0) return false;
  use(*s);
  nobject_unlock(s);
  return true;
}

int32_t set_text(char *Settings::*field, const char *text) noexcept {
  // Copy before locking so that the lock is never held across an allocation.
  glinto::OwnedText copy(text ? Nmem_strdup(text) : nullptr);
  if (text && !copy) return -1;
  char *fresh = copy.release();
  if (!with_settings([&](Settings &s) { std::swap(s.*field, fresh); }, Create::yes)) {
    Nmem_free(fresh);
    return -1;
  }
  Nmem_free(fresh);  // now the replaced string
  return 0;
}

// A private copy for the caller, so that no reader keeps a pointer into the settings.
char *get_text(char *Settings::*field) noexcept {
  char *copy = nullptr;
  with_settings([&](Settings &s) { copy = Nmem_strdup(s.*field); });
  return copy;
}

Settings *create_settings() noexcept {
  try {
    std::lock_guard<std::mutex> guard(creation_mutex);
    if (Settings *existing = instance.load(std::memory_order_relaxed)) return existing;
    auto *s = static_cast<Settings *>(nobject_create(sizeof(Settings), destroy_settings));
    if (!s) return nullptr;
    s->proxyType = 0;
    s->proxyHost = nullptr;
    s->proxyPort = 0;
    s->proxyUser = nullptr;
    s->proxyPassword = nullptr;
    s->caBundle = nullptr;
    // Lives until the process ends: requests of any environment may read it at any time.
    instance.store(s, std::memory_order_release);
    return s;
  } catch (...) {
    return nullptr;  // the creation mutex could not be locked
  }
}

}  // namespace

extern "C" {

GLINTO_API int32_t httpsettings_init(void) noexcept { return create_settings() ? 0 : -1; }

GLINTO_API int32_t httpsettings_set_proxy_hostname(const char *hostname) noexcept {
  return set_text(&Settings::proxyHost, hostname);
}
GLINTO_API int32_t httpsettings_set_proxy_username(const char *username) noexcept {
  return set_text(&Settings::proxyUser, username);
}
GLINTO_API int32_t httpsettings_set_proxy_password(const char *password) noexcept {
  return set_text(&Settings::proxyPassword, password);
}
GLINTO_API int32_t httpsettings_set_cabundle(const char *path) noexcept { return set_text(&Settings::caBundle, path); }

GLINTO_API int32_t httpsettings_set_proxy_port(int32_t port) noexcept {
  return with_settings([&](Settings &s) { s.proxyPort = static_cast<uint16_t>(port); }, Create::yes) ? 0 : -1;
}

GLINTO_API int32_t httpsettings_set_proxy_type(int32_t type) noexcept {
  return with_settings([&](Settings &s) { s.proxyType = type; }, Create::yes) ? 0 : -1;
}

GLINTO_API char *httpsettings_proxy_hostname(void) noexcept { return get_text(&Settings::proxyHost); }
GLINTO_API char *httpsettings_proxy_username(void) noexcept { return get_text(&Settings::proxyUser); }
GLINTO_API char *httpsettings_proxy_password(void) noexcept { return get_text(&Settings::proxyPassword); }
GLINTO_API char *httpsettings_cabundle(void) noexcept { return get_text(&Settings::caBundle); }

GLINTO_API uint16_t httpsettings_proxy_port(void) noexcept {
  uint16_t port = 0;
  with_settings([&](const Settings &s) { port = s.proxyPort; });
  return port;
}

GLINTO_API int32_t httpsettings_proxy_type(void) noexcept {
  int32_t type = 0;
  with_settings([&](const Settings &s) { type = s.proxyType; });
  return type;
}
}
