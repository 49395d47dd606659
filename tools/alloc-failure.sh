#!/bin/sh
# The long allocation-failure walk: every scenario of tests/alloc with every n, in an
# ASan+UBSan build with LeakSanitizer (build-asan unless DIR is given). Prints one "walk"
# line per scenario (runs, the n reached, allocations of a whole run's busiest thread) and
# fails on the first fault of any scenario.
#   tools/alloc-failure.sh [DIR] [gtest filter]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-asan}
filter=${2:-*}
cmake -S "$root" -B "$root/$dir" -G Ninja -DGLINTO_SANITIZE=address -DGLINTO_ALLOC_FAILURE=ON >/dev/null
ninja -C "$root/$dir" alloc_tests >"$root/$dir/alloc-build.log" 2>&1 || {
  tail -n 40 "$root/$dir/alloc-build.log" >&2
  exit 1
}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export GLINTO_SOURCE_DIR="$root"
"$root/$dir/tests/alloc/alloc_tests" --full --gtest_filter="$filter"
