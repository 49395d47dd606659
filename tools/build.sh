#!/bin/sh
# Configures and builds one build directory: tools/build.sh DIR [cmake options...]
# The compiler's output goes to DIR/build.log; on failure its errors are shown.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
if ! ninja -C "$root/$dir" >"$root/$dir/build.log" 2>&1; then
  grep -E -A4 "error|FAILED" "$root/$dir/build.log" | head -n 80 >&2
  echo "build of $dir failed; the whole output is in $dir/build.log" >&2
  exit 1
fi
