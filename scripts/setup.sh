#!/usr/bin/env bash
# Installs the Debian packages that are missing (and only those) and builds the game.
# Usage: scripts/setup.sh [--tests]   (--tests adds what the test suite needs and the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make pkg-config liballegro4-dev libloadpng4-dev libfreetype-dev libenet-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils iproute2 util-linux imagemagick fonts-dejavu-core python3 valgrind
             desktop-file-utils appstream man-db dpkg-dev clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$jobs"
if [ "${1:-}" = "--tests" ]; then
  cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTIDEWATER_SANITIZE=ON >/dev/null
  cmake --build build/sanitize -j"$jobs" --target tidewater_tests tidewater
fi
