#!/bin/sh
# The engine against OkHttp (Debian's libokhttp-java on the JDK): 1 KiB HTTPS GETs to nginx
# on loopback, 8 in flight, over HTTP/1.1 (8 connections) and HTTP/2 (1 connection),
# paired rounds in alternating order. Prints the median ratios with their range.
#
#   bench/okhttp.sh [BUILD_DIR] [REQUESTS] [ROUNDS] [sync|async]
#
# Needs nginx, a JDK and libokhttp-java (apt-get install libokhttp-java). Builds
# bench/okhttp_bench in BUILD_DIR and the Java half into BUILD_DIR/bench/okhttp; what it
# measures and how: bench/okhttp/README.md.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
requests=${2:-30000}
rounds=${3:-7}
mode=${4:-sync}
jars=/usr/share/java/okhttp.jar:/usr/share/java/okio.jar
for jar in /usr/share/java/okhttp.jar /usr/share/java/okio.jar; do
  [ -f "$jar" ] || { echo "$jar is missing: apt-get install libokhttp-java" >&2; exit 1; }
done
cmake --build "$build" --target okhttp_bench >/dev/null
mkdir -p "$build/bench/okhttp"
javac -d "$build/bench/okhttp" -cp "$jars" "$root/bench/okhttp/OkHttpBench.java"
exec "$build/bench/okhttp_bench" "$jars:$build/bench/okhttp" "$requests" "$rounds" "$mode"
