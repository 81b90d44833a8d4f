#!/usr/bin/env bash
# Builds np72's Debian package from a fresh tree of the release preset, with
# the hardening flags Debian builds its own packages with; its path is the
# last line. The whole preset is built, tests and benchmarks too, so that the
# test command proves it builds; only the installed files are packaged.
#
#   scripts/build-deb.sh [BUILD_DIR]     (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

rm -rf "$build"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/np72_*.deb
