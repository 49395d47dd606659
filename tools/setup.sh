#!/bin/sh
# Installs the Debian packages that building and testing glinto need, when any
# is missing. Runs apt-get as root, through sudo otherwise.
# tools/setup.sh arm64: also the arm64 cross build and its emulator (tools/arm64-test.sh).
set -eu

packages="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config python3 openssl ca-certificates
libcurl4-openssl-dev libjansson-dev libssl-dev zlib1g-dev
googletest libgtest-dev libgmock-dev
nginx-light tinyproxy dante-server libjpeg-turbo-progs libimage-exiftool-perl libturbojpeg0-dev libpng-dev
util-linux curl openjdk-17-jdk-headless junit5"
# Debian's cross toolchain, qemu-user, and the arm64 multiarch packages of the libraries.
arm64_packages="crossbuild-essential-arm64 qemu-user-static
libcurl4-openssl-dev:arm64 libjansson-dev:arm64 libssl-dev:arm64 zlib1g-dev:arm64
libgtest-dev:arm64 libgmock-dev:arm64 libturbojpeg0-dev:arm64 libpng-dev:arm64 libstdc++6:arm64"
if [ "${1:-}" = arm64 ]; then packages="$packages $arm64_packages"; fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "setup: installing$missing" >&2
export DEBIAN_FRONTEND=noninteractive
case "$missing" in
  *:arm64*) dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64 ;;
esac
$sudo apt-get update -qq
# Test servers are started by the tests themselves; keep the packages' own
# services from starting at install time.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
  $sudo chmod +x /usr/sbin/policy-rc.d
  trap '$sudo rm -f /usr/sbin/policy-rc.d' EXIT
fi
$sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
