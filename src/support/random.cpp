#include "support/random.h"

#include <glinto/support/time.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "support/owned.h"

namespace glinto {
namespace {

// The drand48 family over the library's own state: the same sequence as
// srand48/lrand48, but every draw is serialised so that threads signing requests
// concurrently never share a value or corrupt the state.
struct Generator {
  std::mutex mutex;
  unsigned short state[3] = {0x330e, 0xabcd, 0x1234};  // lrand48's state before any seed
};

constinit Generator generator;

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

uint32_t random_seed_from(const char *device) noexcept {
  uint32_t word = 0;
  Descriptor random{device ? open(device, O_RDONLY | O_CLOEXEC) : -1};
  if (random.fd >= 0) {
    unsigned char bytes[4];
    ssize_t got;
    do {
      got = read(random.fd, bytes, sizeof bytes);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof bytes)) std::memcpy(&word, bytes, sizeof word);
  }
  uint32_t now = static_cast<uint32_t>(Ntime(NTIME_REALTIME));
  return word ^ (static_cast<uint32_t>(getpid()) + 11u * now);
}

bool random_seed(uint32_t seed) noexcept {
  return with_lock(generator.mutex, [seed] {
    // srand48: the seed is the high 32 bits of the state, 0x330E the low 16.
    generator.state[0] = 0x330e;
    generator.state[1] = static_cast<unsigned short>(seed & 0xffff);
    generator.state[2] = static_cast<unsigned short>(seed >> 16);
  });
}

int32_t random_next() noexcept {
  int32_t value = -1;
  if (!with_lock(generator.mutex, [&value] { value = static_cast<int32_t>(nrand48(generator.state)); })) return -1;
  return value;
}

}  // namespace glinto

extern "C" {

GLINTO_API int32_t Nrandom_init(void) noexcept {
  return glinto::random_seed(glinto::random_seed_from("/dev/urandom")) ? 0 : -1;
}

GLINTO_API int32_t Nrandom(void) noexcept {
  Corva_init();
  return glinto::random_next();
}

GLINTO_API int32_t Nrandom_hexstring(char *buffer, int32_t size) noexcept {
  if (!buffer) return -1;
  // Eight digits per draw; snprintf cuts the last group short and always terminates.
  for (int32_t offset = 0; offset < size; offset += 8) {
    int32_t draw = Nrandom();
    if (draw < 0) {
      if (size > 0) buffer[0] = 0;
      return -1;
    }
    std::snprintf(buffer + offset, static_cast<size_t>(size - offset), "%08lx", static_cast<unsigned long>(draw));
  }
  return 0;
}
}
