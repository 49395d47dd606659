#!/bin/sh
# The main job: builds the library and runs the example program over its C API.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh tools/setup.sh
sh tools/build.sh build
exec build/glinto_example "$@"
