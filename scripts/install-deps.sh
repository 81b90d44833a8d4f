#!/usr/bin/env bash
# Installs, by Debian package name, everything the build and the tests need.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  qt6-base-dev qt6-serialport-dev libudev-dev libgl-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth x11-apps imagemagick fonts-wine fonts-liberation2
  udev dpkg-dev lintian man-db
  openbox x11-utils dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  umockdev libumockdev0 gir1.2-umockdev-1.0
  qemu-system-x86 linux-image-amd64 busybox-static
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
