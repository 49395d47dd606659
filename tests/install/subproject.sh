#!/bin/sh
# Builds a consumer that takes the library in through add_subdirectory, and runs it:
#   subproject.sh SOURCE_DIR
# Unoptimised, since only the paths and targets are under test.
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source/tests/install/subproject" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGLINTO_SOURCE="$source" >/dev/null
cmake --build "$work" --target consumer >/dev/null
test -f "$work/glinto/libkelva_glinto.so"
test ! -e "$work/glinto/tests" || { echo "tests were configured for a subproject" >&2; exit 1; }
LD_LIBRARY_PATH="$work/glinto" "$work/consumer"
