#!/bin/sh
# The arm64 suite: the library and its tests cross-built with Debian's arm64 toolchain
# (cmake/toolchain-aarch64-linux-gnu.cmake, the arm64 preset), the tests run on this
# machine under qemu-user. Every suite but the ones that embed a Java VM.
#   tools/arm64-test.sh          the whole arm64 suite, in build-arm64/
#   tools/arm64-test.sh fast     the quick suites only, in build-arm64-fast/ (tools/test.sh)
# Further arguments go to cmake. Fails on any failure or compiler warning.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=all
if [ "${1:-}" = fast ]; then
  mode=fast
  shift
fi
sh tools/setup.sh arm64
jobs=$(nproc 2>/dev/null || echo 2)

# The fast share: the suites where char signedness, alignment and word width show (the
# containers, digests, Base64 and channels; the reply readers; the image decoders), each
# a few seconds under emulation. Optimised without debug information: that compiles in
# about half the time and is the code that ships.
fast_suites="support model imagecodec"
fast_c11="containers digest channel urlparams memory"

if [ $mode = fast ]; then
  dir=build-arm64-fast
  set -- -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DGLINTO_BUILD_TOOLS=OFF "$@"
else
  dir=build-arm64
fi
echo "== $dir: building ($(date +%T))" >&2
cmake --preset arm64 -B "$root/$dir" "$@" >/dev/null
log="$root/$dir/build.log"
targets=""
if [ $mode = fast ]; then
  for s in $fast_suites; do targets="$targets ${s}_tests"; done
  for c in $fast_c11; do targets="$targets c11_$c"; done
fi
build="ninja -C $root/$dir$targets"
if ! $build >"$log" 2>&1; then
  grep -E -A4 "error|FAILED" "$log" | head -n 80 >&2
  echo "build of $dir failed; the whole output is in $dir/build.log" >&2
  exit 1
fi

echo "== $dir: testing under $(qemu-aarch64-static --version | head -n 1)" >&2
if [ $mode = fast ]; then
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 \
    -L "^($(echo $fast_suites | tr ' ' '|'))\$"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 -R "^c11_($(echo $fast_c11 | tr ' ' '|'))\$"
else
  # Left out, as qemu-user cannot give them what they check: three read what a thread
  # blocks in from /proc/<tid>/syscall, which shows the host's system calls; the fixture
  # cannot become the subreaper of a server's workers (qemu refuses
  # PR_SET_CHILD_SUBREAPER); the tour script runs the build's arm64 client directly.
  emulated="LooperTest.IdleLooperWakesForANewRequest|LooperDescriptors.TransfersAboveFdSetSize"
  emulated="$emulated|DiskCacheStartUp.ReleaseIsPromptWhileTheScannerWaits|Dante.StoppingLeavesNoProcessOfItsGroup"
  emulated="$emulated|CliTour.RunsToTheEnd"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900 -E "^($emulated)\$"
fi
