#!/bin/sh
# The whole test suite: a normal build, then AddressSanitizer+UndefinedBehaviorSanitizer
# and ThreadSanitizer builds of the same suite, and a clang build of the library alone
# that proves its locking. Fails on any failure, finding or warning of the analysis.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

run() {
  dir=$1
  shift
  echo "== $dir: building" >&2
  sh tools/build.sh "$dir" "$@"
  echo "== $dir: testing" >&2
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# Warnings are errors here, so that none slips in unseen.
run build -DGLINTO_WERROR=ON
# The allocation-failure walk (tests/alloc) is built into this one: its sampled form runs
# with the rest; tools/alloc-failure.sh walks every n.
run build-asan -DGLINTO_WERROR=ON -DGLINTO_SANITIZE=address -DGLINTO_SERVICE_TESTS=OFF -DGLINTO_ALLOC_FAILURE=ON
run build-tsan -DGLINTO_WERROR=ON -DGLINTO_SANITIZE=thread -DGLINTO_SERVICE_TESTS=OFF

# The library only: the analysis is a compile-time proof, and the suites ran above. Any
# clang warning fails it too. The same build is instrumented for libFuzzer, so that the
# fuzz targets cost no second build of the library; each runs over its seeds and a
# thousand inputs more (tools/fuzz.sh runs them for longer).
echo "== build-clang: thread-safety analysis, fuzz targets" >&2
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-clang" -G Ninja -DGLINTO_THREAD_SAFETY=ON -DGLINTO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS=-Werror >/dev/null
ninja -C "$root/build-clang" kelva_glinto glinto_fuzz >/dev/null
sh tools/fuzz.sh -n 1000 build-clang
echo "all tests passed" >&2
