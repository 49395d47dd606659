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
# One process per scenario: each leak check then scans only its own scenario's heap.
bin="$root/$dir/tests/alloc/alloc_tests"
status=0
for test in $("$bin" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}'); do
  log="$root/$dir/alloc-walk.log"
  if ! "$bin" --full --gtest_filter="$test" --gtest_brief=1 >"$log" 2>&1; then
    status=1
    grep -v '^walk ' "$log" | tail -n 40 >&2
  fi
  grep '^walk ' "$log" || true
done
exit $status
