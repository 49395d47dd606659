#!/bin/sh
# The whole test suite: a normal build, then AddressSanitizer+UndefinedBehaviorSanitizer
# and ThreadSanitizer builds of the same suite, a clang build of the library alone that
# proves its locking, and the quick suites once with unsigned char and once cross-built
# for arm64 under emulation. Fails on any failure, finding or warning of the analysis.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== setup ($(date +%T))" >&2
sh tools/setup.sh arm64
jobs=$(nproc 2>/dev/null || echo 2)

run() {
  dir=$1
  shift
  echo "== $dir: building ($(date +%T))" >&2
  sh tools/build.sh "$dir" "$@"
  echo "== $dir: testing ($(date +%T))" >&2
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# Warnings are errors here, so that none slips in unseen.
run build -DGLINTO_WERROR=ON

# char is unsigned on arm64 and Android: the library once more with -funsigned-char, and
# the suites of its byte-level code (Base64, digests, lookup3, channels, the JPEG and PNG
# readers), so that signedness faults show without emulation too. -O1 without debug
# information compiles in half the time; the arm64 step below runs more under unsigned char.
echo "== build-uchar: unsigned char ($(date +%T))" >&2
cmake -S "$root" -B "$root/build-uchar" -G Ninja -DGLINTO_WERROR=ON -DGLINTO_UNSIGNED_CHAR=ON \
  -DGLINTO_BUILD_TOOLS=OFF -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" >/dev/null
ninja -C "$root/build-uchar" kelva_glinto support_tests imagecodec_tests >"$root/build-uchar/build.log" 2>&1 ||
  { grep -E -A4 "error|FAILED" "$root/build-uchar/build.log" | head -n 80 >&2; exit 1; }
ctest --test-dir build-uchar -j "$jobs" --output-on-failure --timeout 600 -L '^(support|imagecodec)$'

# The allocation-failure walk (tests/alloc) is built into this one: its sampled form runs
# with the rest; tools/alloc-failure.sh walks every n.
run build-asan -DGLINTO_WERROR=ON -DGLINTO_SANITIZE=address -DGLINTO_SERVICE_TESTS=OFF -DGLINTO_ALLOC_FAILURE=ON
run build-tsan -DGLINTO_WERROR=ON -DGLINTO_SANITIZE=thread -DGLINTO_SERVICE_TESTS=OFF

# The library only: the analysis is a compile-time proof, and the suites ran above. Any
# clang warning fails it too. The same build is instrumented for libFuzzer, so that the
# fuzz targets cost no second build of the library; each runs over its seeds and a
# thousand inputs more (tools/fuzz.sh runs them for longer).
echo "== build-clang: thread-safety analysis, fuzz targets ($(date +%T))" >&2
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-clang" -G Ninja -DGLINTO_THREAD_SAFETY=ON -DGLINTO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS=-Werror >/dev/null
ninja -C "$root/build-clang" kelva_glinto glinto_fuzz >/dev/null
sh tools/fuzz.sh -n 1000 build-clang

# The arm64 cross build and its quick suites under qemu-user (tools/arm64-test.sh runs them all).
sh tools/arm64-test.sh fast
echo "all tests passed ($(date +%T))" >&2
