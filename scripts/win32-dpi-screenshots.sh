#!/usr/bin/env bash
# Screenshots of np72-demo.exe (the tool with the simulated sensor plugged in)
# under Wine at several display scales, each cut to the window and reduced to
# a small palette. Not part of the test command.
#
#   scripts/win32-dpi-screenshots.sh [OUT_DIR] [DPI...]    default docs/, 120 144 192
#
# Wine takes the DPI from HKCU\Control Panel\Desktop\LogPixels as a process
# starts. Needs mingw-w64, wine, xvfb, imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${NP72_WIN32_BUILD:-build-mingw}
out=${1:-docs}
shift || true
dpis=("$@")
((${#dpis[@]})) || dpis=(120 144 192)

[[ -f $build/CMakeCache.txt ]] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DNP72_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target np72-demo >/dev/null
exe=$root/$build/src/win32/np72-demo.exe

source scripts/win32-prefix.sh
if [[ -d $root/$build/wineprefix ]]; then export WINEPREFIX=$root/$build/wineprefix; else NewPrefix "$root/$build/wineprefix"; fi
trap 'wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1; wineserver -k' EXIT

for dpi in "${dpis[@]}"; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  screen=$(mktemp --suffix=.png)
  xvfb-run -a -s "-screen 0 3400x1800x24" bash -c '
    wine explorer /desktop=np72,3400x1800 "$1" & sleep 10
    import -window root "$2"; wineserver -k' _ "$(winepath -w "$exe")" "$screen" >/dev/null 2>&1
  # The window stands at (646, 177) scaled; the desktop's plain colour around it is trimmed away.
  left=$(( (646 * dpi + 48) / 96 )) top=$(( (177 * dpi + 48) / 96 ))
  png=$out/windows-${dpi}dpi.png
  convert "$screen" -crop "2000x1400+$left+$top" +repage -trim +repage -colors 64 "PNG8:$png"
  rm -f "$screen"
  echo "$png: $(identify -format '%w x %h' "$png"), $(( $(stat -c %s "$png") / 1024 )) KiB"
done
