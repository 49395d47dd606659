#!/bin/sh
# The whole test suite: a normal build, then AddressSanitizer+UndefinedBehaviorSanitizer
# and ThreadSanitizer builds of the same suite. Fails on any failure or finding.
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
run build-asan -DGLINTO_WERROR=ON -DGLINTO_SANITIZE=address -DGLINTO_SERVICE_TESTS=OFF
run build-tsan -DGLINTO_WERROR=ON -DGLINTO_SANITIZE=thread -DGLINTO_SERVICE_TESTS=OFF
echo "all tests passed" >&2
