#!/bin/sh
# Runs the libFuzzer targets of tests/fuzz over their seed corpora, built in a clang build
# directory configured with -DGLINTO_FUZZ=ON (the test command's build-clang).
#
#   tools/fuzz.sh [-n RUNS | -t SECONDS] [-c CPUS] DIR [TARGET...]
#
# -n RUNS: that many inputs after the seeds, one target after the other (the test command's
# regression check). -t SECONDS: every target at once for that long, each pinned to one CPU
# of the list given with -c (e.g. 4-14), nice'd; what it finds grows DIR/fuzz/corpus/NAME,
# never the seeds in the tree. Each target's log is DIR/fuzz/NAME.log; the last status
# line of each (executions, cov: edges, ft: features) is printed. A crash leaves its
# input in DIR/fuzz/ and fails the script.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=1000
seconds=
cpus=
while getopts n:t:c: option; do
  case $option in
  n) runs=$OPTARG ;;
  t) seconds=$OPTARG ;;
  c) cpus=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: tools/fuzz.sh [-n RUNS | -t SECONDS] [-c CPUS] DIR [TARGET...]" >&2; exit 2; }
case $1 in /*) dir=$1 ;; *) dir=$root/$1 ;; esac
shift
targets=${*:-$(cd "$root/tests/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||')}
out=$dir/fuzz
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# The CPUs of a list such as "4-14" or "4,6,8", one per line.
expand_cpus() {
  echo "$1" | tr ',' '\n' | while IFS=- read -r first last; do seq "$first" "${last:-$first}"; done
}

# run_target NAME [LAUNCHER...] -- [LIBFUZZER OPTIONS...]
run_target() {
  name=$1
  shift
  launcher=
  while [ "$1" != "--" ]; do
    launcher="$launcher $1"
    shift
  done
  shift
  program=$dir/tests/fuzz/${name}_fuzz
  [ -x "$program" ] || { echo "$program is not built (configure $dir with -DGLINTO_FUZZ=ON)" >&2; return 1; }
  dict=$root/tests/fuzz/$name.dict
  [ -f "$dict" ] || dict=$dir/tests/fuzz/$name.dict
  set -- "$@" -artifact_prefix="$out/$name-" -print_final_stats=1
  [ -f "$dict" ] && set -- "$@" -dict="$dict"
  mkdir -p "$out/corpus/$name"
  $launcher "$program" "$@" "$out/corpus/$name" "$root/tests/fuzz/corpus/$name" >"$out/$name.log" 2>&1
}

summary() {
  name=$1
  status=$(grep -E '^#[0-9]+' "$out/$name.log" | tail -n 1 | sed -E 's/^(#[0-9]+)[[:space:]]+[A-Z]+[[:space:]]+/\1 /')
  printf '%-14s %s\n' "$name" "$status"
}

failed=0
if [ -z "$seconds" ]; then
  # One after the other: a fresh scratch corpus each time, so that only the seeds and the
  # runs asked for are executed.
  for name in $targets; do
    rm -rf "$out/corpus/$name"
    if ! run_target "$name" -- -runs="$runs" -seed=1; then
      echo "fuzz target $name failed; its log: $out/$name.log" >&2
      tail -n 30 "$out/$name.log" >&2
      failed=1
    fi
    summary "$name"
  done
  exit $failed
fi

cpu_list=$(expand_cpus "${cpus:-0-$(($(nproc) - 1))}")
pids=
i=0
for name in $targets; do
  i=$((i + 1))
  cpu=$(echo "$cpu_list" | sed -n "$(( (i - 1) % $(echo "$cpu_list" | wc -l) + 1 ))p")
  (
    if run_target "$name" taskset -c "$cpu" nice -n 10 -- -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -reload=0; then :; else
      echo "fuzz target $name failed; its log: $out/$name.log" >&2
      exit 1
    fi
  ) &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid" || failed=1; done
for name in $targets; do summary "$name"; done
exit $failed
