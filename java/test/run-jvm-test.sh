#!/bin/sh
# Runs a JVM command (the arguments) and fails when it fails, or when its output holds a
# complaint that does not fail the JVM by itself: -Xcheck:jni's warnings, or a sanitizer's
# report (the JVM's own and child JVMs' output alike, since the tests pass theirs on).
#
# LeakSanitizer also reports the JVM's own leaks (hundreds at every exit), so a leak report
# fails only when its allocation stack has a frame matching GLINTO_LEAK_FRAMES (an extended
# regular expression naming the library's sources and module). A suppression file cannot do
# that: it hides every leak with a JVM frame anywhere, and a native called from Java has them.
set -u
log=$(mktemp "${TMPDIR:-/tmp}/glinto-jvm.XXXXXX")
rc=$(mktemp "${TMPDIR:-/tmp}/glinto-jvm-rc.XXXXXX")
trap 'rm -f "$log" "$rc"' EXIT
{ "$@"; echo $? > "$rc"; } 2>&1 | tee "$log"
status=$(cat "$rc")
# -Xcheck:jni: "WARNING in native method: ...", "FATAL ERROR in native method: ...",
# "WARNING: JNI local refs: N, exceeds capacity: M", the critical-region warning and the
# signal-handler check; then ASan and UBSan reports, and LSan failing to run.
if grep -E -e 'in native method' -e 'JNI local refs' -e 'Calling other JNI functions' \
    -e 'handler modified' -e 'ERROR: AddressSanitizer' -e 'LeakSanitizer has encountered' \
    -e 'runtime error:' "$log" >/dev/null; then
  echo "run-jvm-test: the output above holds a JNI or sanitizer complaint" >&2
  [ "$status" -eq 0 ] && status=1
fi
if [ -n "${GLINTO_LEAK_FRAMES:-}" ]; then
  leaks=$(awk -v frames="$GLINTO_LEAK_FRAMES" '
    /(Direct|Indirect) leak of/ { block = $0 "\n"; inside = 1; next }
    inside && /^[[:space:]]*$/ { if (block ~ frames) printf "%s\n", block; inside = 0; next }
    inside { block = block $0 "\n" }' "$log")
  if [ -n "$leaks" ]; then
    printf 'run-jvm-test: leaks allocated under the library:\n%s\n' "$leaks" >&2
    [ "$status" -eq 0 ] && status=1
  fi
fi
exit "$status"
