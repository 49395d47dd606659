#!/bin/sh
# Installs the built library into a scratch prefix and builds two consumers
# against it: one through find_package, one through pkg-config.
set -eu
build=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib" "$work/cmake/consumer"
pcdir=$(dirname "$(find "$work/prefix" -name kelva_glinto.pc)")
cc -std=c11 -Wall -Werror -o "$work/pc-consumer" "$here/consumer/main.c" \
  $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs kelva_glinto)
LD_LIBRARY_PATH="$work/prefix/lib" "$work/pc-consumer"
