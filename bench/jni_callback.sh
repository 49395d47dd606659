#!/bin/sh
# Per-callback cost from Java: the same signed service calls, started from Java
# (bench/java/JniCallbackBench.java) and from C (bench/jni_callback_bench.cpp), each
# closed-loop with WINDOW calls in flight through a started environment:
#  1. CALLS calls to one local photo service;
#  2. 10 x CALLS calls to a loopback port where nothing listens, which fail at once: the same
#     road (request, signing, pool, completion, callback) without the service's own time.
#
#   bench/jni_callback.sh [BUILD_DIR] [CALLS] [WINDOW] [REPEAT]
#
# Prints both programs' best figures of REPEAT runs for each, then the overhead per call of
# the Java route in microseconds (wall and process CPU) and the ratios.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
calls=${2:-2000}
window=${3:-8}
repeat=${4:-3}

dir=$(mktemp -d "${TMPDIR:-/tmp}/glinto-jni-bench.XXXXXX")
trap 'exec 3>&-; sleep 0.2; rm -rf "$dir"' EXIT
# --watch-stdin: the service ends when fd 3, the write end of its stdin, closes.
mkfifo "$dir/stdin"
python3 "$root/tools/photoservice/serve.py" --port 0 --tls-dir "$dir/tls" --watch-stdin \
  < "$dir/stdin" > "$dir/ready" 2> "$dir/service.log" &
exec 3> "$dir/stdin"
i=0
while [ ! -s "$dir/ready" ]; do
  i=$((i + 1))
  [ $i -le 200 ] || { echo "jni_callback.sh: the photo service did not start" >&2; cat "$dir/service.log" >&2; exit 1; }
  sleep 0.1
done

# REST URL, CA file, consumer key and secret, alice's token, token secret and NSID, and a
# loopback port where nothing listens.
set -- $(python3 - "$dir/ready" <<'PY'
import json, socket, sys
ready = json.loads(open(sys.argv[1]).readline())
config = json.load(open(ready["config"]))
user = next(u for u in config["users"] if u["username"] == "alice")
consumer = config["consumers"][0]
with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
print(ready["urls"]["rest"], ready["ca_file"], consumer["key"], consumer["secret"],
      user["token"], user["token_secret"], user["nsid"], port)
PY
)
rest=$1 port=$8
shift
set -- "$1" "$2" "$3" "$4" "$5" "$6"

# run LABEL URL CALLS OUTCOME CREDENTIALS...: both programs in turn, REPEAT times; the best
# figures of each (the machine's other load only ever adds time) and their difference.
run() {
  label=$1 url=$2 n=$3 outcome=$4
  shift 4
  : > "$dir/results"
  r=0
  while [ $r -lt "$repeat" ]; do
    r=$((r + 1))
    "$build/bench/jni_callback_bench" "$url" "$@" "$n" "$window" "$outcome" > "$dir/c.out" 2> "$dir/c.err" ||
      { cat "$dir/c.out" "$dir/c.err" >&2; exit 1; }
    java -Djava.library.path="$build" -cp "$build/glinto.jar:$build/bench/glinto-bench.jar" \
      JniCallbackBench "$url" "$@" "$n" "$window" "$outcome" > "$dir/java.out" 2> "$dir/java.err" ||
      { cat "$dir/java.out" "$dir/java.err" >&2; exit 1; }
    sed -n 's/^RESULT/c/p' "$dir/c.out" >> "$dir/results"
    sed -n 's/^RESULT/java/p' "$dir/java.out" >> "$dir/results"
  done
  awk -v label="$label" -v n="$n" -v window="$window" -v repeat="$repeat" '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); k = $1 SUBSEP kv[1]
        if (!(k in best) || kv[2] + 0 < best[k]) best[k] = kv[2] + 0 } }
    END {
      printf "%s: %d calls, %d in flight, best of %d\n", label, n, window, repeat
      split("c java", who, " ")
      for (w = 1; w <= 2; w++)
        printf "  %-4s %8.0f calls/s %10.1f us per call %8.1f us CPU per call\n", who[w],
          1e6 / best[who[w], "us_per_call"], best[who[w], "us_per_call"], best[who[w], "cpu_us_per_call"]
      printf "  java over c: %+.1f us per call (x%.2f), %+.1f us CPU per call (x%.2f)\n",
        best["java", "us_per_call"] - best["c", "us_per_call"], best["java", "us_per_call"] / best["c", "us_per_call"],
        best["java", "cpu_us_per_call"] - best["c", "cpu_us_per_call"],
        best["java", "cpu_us_per_call"] / best["c", "cpu_us_per_call"]
    }' "$dir/results"
}
run "photo service" "$rest" "$calls" ok "$@"
run "no listener (connection refused)" "https://127.0.0.1:$port/services/rest/" $((10 * calls)) failed "$@"
