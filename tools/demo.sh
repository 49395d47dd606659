#!/bin/sh
# The main job: sets the machine up, builds, and runs the tour of the glinto
# client against the local photo service (started and stopped by the tour).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh tools/setup.sh
sh tools/build.sh build
exec sh tools/tour.sh build
