// The image decoder on a 12-megapixel photo asked for at 1024 px.
//
//   imagecodec_bench [runs]
//
// Makes a 4096 x 3072 JPEG (cjpeg, quality 90, 4:2:0, from a textured PPM written here),
// then measures, best of runs, in CPU time (the machine may be shared) and wall time:
//  1. the layer: the body read from a byte channel, decoded and fitted into 1024 x 1024;
//  2. djpeg -scale 1/4 of the same file (its own process, writing to /dev/null; its CPU
//     time includes starting up and writing the PPM);
//  3. what DCT scaling saves: a full-size decode, and one resampled to 1024 x 768;
//  4. TurboJPEG's decode at each of its scaling factors, the ground for using only
//     1/1, 1/2, 1/4 and 1/8.
// Each round runs every measurement once, so that a change in load falls on all alike.
#include <glinto/support/memory.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "imagecodec/codec.h"

extern char **environ;

using namespace glinto::imagecodec;

namespace {

constexpr int kWidth = 4096, kHeight = 3072;

// Gradients, squares and noise, so that the entropy-coded data is photo-like in size.
std::string textured_ppm() {
  std::string out = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  const size_t header = out.size();
  out.resize(header + size_t{kWidth} * kHeight * 3);
  auto *p = reinterpret_cast<unsigned char *>(out.data() + header);
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      noise = noise * 1103515245 + 12345;
      const int n = static_cast<int>(noise >> 28);  // 0..15
      *p++ = static_cast<unsigned char>((x * 255 / kWidth + n) & 0xFF);
      *p++ = static_cast<unsigned char>((y * 255 / kHeight + ((x / 16 + y / 16) % 2) * 40) & 0xFF);
      *p++ = static_cast<unsigned char>(((x ^ y) & 0x3F) + n * 4);
    }
  return out;
}

struct Timing {
  double cpu = 1e300;
  double wall = 1e300;
};

double thread_cpu() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double wall_now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A measured piece of work: it returns the CPU seconds it used elsewhere (a child's), or a
// negative number on failure.
struct Work {
  std::string name;
  std::function<double()> run;
  Timing best{};
};

// Runs every work once per round, so that a change in the machine's load falls on all alike.
void measure(std::vector<Work> &works, int rounds) {
  for (int i = 0; i < rounds; i++)
    for (Work &w : works) {
      const double cpu = thread_cpu(), wall = wall_now();
      const double other = w.run();
      if (other < 0) {
        std::fprintf(stderr, "%s failed\n", w.name.c_str());
        std::exit(1);
      }
      w.best.cpu = std::min(w.best.cpu, thread_cpu() - cpu + other);
      w.best.wall = std::min(w.best.wall, wall_now() - wall);
    }
}

// Runs a program and returns its user and system CPU seconds, or -1.
double run_child(const std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
}

void line(const char *what, const Timing &t, const std::string &note = "") {
  std::printf("%-46s %9.2f ms CPU %9.2f ms wall  %s\n", what, t.cpu * 1e3, t.wall * 1e3, note.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  char dir[] = "/tmp/glinto-imagecodec-bench-XXXXXX";
  if (!::mkdtemp(dir)) return 1;
  const std::string ppmPath = std::string(dir) + "/photo.ppm", jpegPath = std::string(dir) + "/photo.jpg";
  {
    const std::string ppm = textured_ppm();
    std::ofstream(ppmPath, std::ios::binary).write(ppm.data(), static_cast<std::streamsize>(ppm.size()));
  }
  if (run_child({"cjpeg", "-quality", "90", "-outfile", jpegPath, ppmPath}) < 0) return 1;
  std::ifstream in(jpegPath, std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), {});
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(jpeg.data()), jpeg.size());
  std::printf("imagecodec: a %d x %d JPEG of %zu bytes to 1024 px, best of %d runs\n", kWidth, kHeight, jpeg.size(),
              runs);

  Result last;
  std::vector<Work> works;
  works.push_back({"layer", [&] {
                     void *copy = Nmem_malloc(static_cast<uint32_t>(jpeg.size()));
                     std::memcpy(copy, jpeg.data(), jpeg.size());
                     Nchannel *channel = NchannelInitByteArray(copy, static_cast<int32_t>(jpeg.size()));
                     Bytes body;
                     const bool read = read_channel(channel, kMaxInputBytes, &body) == Status::ok;
                     NchannelRelease(channel);
                     last = decode_image(body.span(), {1024, 1024, 0});
                     return read && last.status == Status::ok ? 0.0 : -1.0;
                   }});
  works.push_back({"djpeg", [&] { return run_child({"djpeg", "-scale", "1/4", "-outfile", "/dev/null", jpegPath}); }});
  works.push_back({"full", [&] {
                     Decoded d;
                     return decode_jpeg(bytes, kWidth, kHeight, &d) == Status::ok ? 0.0 : -1.0;
                   }});
  works.push_back({"full resampled", [&] {
                     Decoded d;
                     Image out;
                     const bool ok = decode_jpeg(bytes, kWidth, kHeight, &d) == Status::ok && out.allocate(1024, 768) &&
                                     resample(d.image, {0, 0, double(kWidth), double(kHeight)}, out,
                                              {0, 0, 1024, 768}) == Status::ok;
                     return ok ? 0.0 : -1.0;
                   }});
  tjhandle handle = tjInitDecompress();
  int count = 0;
  tjscalingfactor *factors = tjGetScalingFactors(&count);
  std::vector<unsigned char> scratch(size_t{kWidth} * kHeight * 4);
  for (int i = 0; handle && factors && i < count; i++) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    const int w = TJSCALED(kWidth, f), h = TJSCALED(kHeight, f);
    char name[64];
    std::snprintf(name, sizeof name, "   %d/%d (%dx%d)", f.num, f.denom, w, h);
    works.push_back(
        {name, [&, w, h] {
           return tjDecompress2(handle, bytes.data(), bytes.size(), scratch.data(), w, 0, h, TJPF_BGRA, 0) == 0 ? 0.0
                                                                                                                : -1.0;
         }});
  }
  measure(works, runs);
  if (handle) tjDestroy(handle);

  const Timing &layer = works[0].best, &djpeg = works[1].best, &full = works[2].best, &resampled = works[3].best;
  char note[128];
  std::snprintf(note, sizeof note, "%dx%d, decoded %dx%d at %d/%d (%.1f MiB of pixels)", last.image.width,
                last.image.height, last.decodedWidth, last.decodedHeight, last.scale.num, last.scale.denom,
                last.decodedWidth * 4.0 * last.decodedHeight / (1 << 20));
  line("1. layer: channel, decode, fit 1024", layer, note);
  line("2. djpeg -scale 1/4", djpeg);
  std::printf("%-46s %9.2f CPU %13.2f wall\n", "   layer / djpeg", layer.cpu / djpeg.cpu, layer.wall / djpeg.wall);
  line("3. full-size decode", full, std::to_string(kWidth * 4 * kHeight >> 20) + " MiB of pixels");
  line("   full-size decode resampled to 1024x768", resampled);
  std::printf("%-46s %9.2f CPU %13.2f wall  (times faster)\n", "   DCT scaling's saving (resampled / layer)",
              resampled.cpu / layer.cpu, resampled.wall / layer.wall);
  std::printf("4. TurboJPEG's decode by scaling factor\n");
  for (size_t i = 4; i < works.size(); i++) line(works[i].name.c_str(), works[i].best);

  std::remove(ppmPath.c_str());
  std::remove(jpegPath.c_str());
  ::rmdir(dir);
  return 0;
}
