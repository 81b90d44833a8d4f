# Shared by the Windows benchmark scripts (sourced, not run): the mingw tree
# $build (NP72_WIN32_BUILD, default build-mingw) with its Wine prefix, and the
# native tree $BUILD_DIR (default build-native) for the pty tools.
build=${NP72_WIN32_BUILD:-build-mingw}
export BUILD_DIR=${BUILD_DIR:-build-native}
source scripts/bench-common.sh
source scripts/win32-prefix.sh

# Builds the mingw tree's targets $1 (a list) and the native tree's $2, takes
# the mingw tree's Wine prefix, made when missing, and starts an Xvfb display;
# everything the run starts ends with it, in $WORK.
start_win32_bench() {
  need_commands Xvfb:xvfb
  [[ -f $build/CMakeCache.txt ]] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
      -DNP72_BUILD_TESTS=OFF >/dev/null
  # shellcheck disable=SC2086 # the lists split into targets
  cmake --build "$build" -j2 --target $1 >/dev/null
  [[ -f $BUILD_DIR/CMakeCache.txt ]] || cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DNP72_BUILD_TESTS=OFF >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$BUILD_DIR" -j2 --target $2 >/dev/null
  if [[ -d $PWD/$build/wineprefix ]]; then export WINEPREFIX=$PWD/$build/wineprefix; else NewPrefix "$PWD/$build/wineprefix"; fi
  WORK=$(mktemp -d)
  # The helpers' waits report killed processes as failures.
  trap 'set +e; wineserver -k 2>/dev/null; stop_all; rm -rf "$WORK"' EXIT
  start_xvfb
}

# The sensor on COM5 at the pty $1 and present at start, so that the tool
# opens it at once.
plug_in() {
  MapPort COM5 "$1"
  SetFriendlyName NP72000123 "USB Serial Device (COM5)"
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# No sensor plugged in.
plug_out() {
  wine reg delete 'HKLM\SYSTEM\CurrentControlSet\Enum\USB\VID_0483&PID_5740' /f >/dev/null 2>&1 || true
  wineserver -k 2>/dev/null || true
  wineserver -w
}
