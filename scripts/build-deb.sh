#!/usr/bin/env bash
# Builds np72's Debian package from a fresh Release tree, with the hardening
# flags Debian builds its own packages with; its path is the last line.
#
#   scripts/build-deb.sh [BUILD_DIR]     (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

rm -rf "$build"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNP72_BUILD_QT=ON \
  -DNP72_BUILD_TESTS=OFF -DNP72_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/np72_*.deb
