#!/bin/sh
# Runs a JVM command (the arguments) and fails when it fails, or when its output holds a
# complaint that does not fail the JVM by itself: -Xcheck:jni's warnings, or a sanitizer's
# report (the JVM's own and child JVMs' output alike, since the tests pass theirs on).
set -u
log=$(mktemp "${TMPDIR:-/tmp}/glinto-jvm.XXXXXX")
rc=$(mktemp "${TMPDIR:-/tmp}/glinto-jvm-rc.XXXXXX")
trap 'rm -f "$log" "$rc"' EXIT
{ "$@"; echo $? > "$rc"; } 2>&1 | tee "$log"
status=$(cat "$rc")
# -Xcheck:jni: "WARNING in native method: ...", "FATAL ERROR in native method: ...",
# "WARNING: JNI local refs: N, exceeds capacity: M", the critical-region warning and the
# signal-handler check; then ASan, LSan and UBSan reports.
if grep -E -e 'in native method' -e 'JNI local refs' -e 'Calling other JNI functions' \
    -e 'handler modified' -e 'ERROR: (Address|Leak)Sanitizer' -e 'runtime error:' "$log" >/dev/null; then
  echo "run-jvm-test: the output above holds a JNI or sanitizer complaint" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
