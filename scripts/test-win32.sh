#!/usr/bin/env bash
# Builds the Windows front-end from scratch with mingw-w64 and runs its tests
# under Wine and Xvfb: the window and its controls in-process, then the real
# np72.exe against the pty simulator mapped to COM5, and under stress against
# one on COM6 that comes back after each hang-up; then the window's place on
# a 1920 x 1080 screen at 144 dpi, with a screenshot of it. Ends with a
# screenshot of the active window with live data, and np72ctl.exe end to end
# against the simulator. Needs mingw-w64, wine, xvfb, imagemagick.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${NP72_WIN32_BUILD:-build-mingw}
native=${NP72_NATIVE_BUILD:-build-native}

fail() { echo "test-win32: $*" >&2; echo "0 passed, 1 failed"; exit 1; }

rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DNP72_BUILD_TESTS=OFF >/dev/null || fail "configure (mingw) failed"
cmake --build "$build" -j2 || fail "build (mingw) failed"
for exe in "$build"/src/win32/*.exe; do
  x86_64-w64-mingw32-objdump -p "$exe" | grep -q 'DLL Name: lib' && fail "$exe needs a DLL of the tool chain"
done
simulator=${NP72_SIMULATOR:-}
if [ -z "$simulator" ]; then
  cmake -S . -B "$native" -G Ninja -DNP72_BUILD_TESTS=OFF >/dev/null || fail "configure (native) failed"
  cmake --build "$native" -j2 --target np72-sim-pty || fail "build of np72-sim-pty failed"
  simulator=$(find "$native" -name np72-sim-pty -type f -perm -u+x | head -n 1)
fi
[ -n "$simulator" ] || fail "np72-sim-pty not found under $native"

source scripts/win32-prefix.sh
NewPrefix "$root/$build/wineprefix" || fail "wineboot failed"

# StartReturningSimulator TOOL DIR: the simulator behind the link DIR/port,
# steered like StartSimulator's; each time it vanishes (the pty hangs up), a
# new one comes up on a fresh pty behind the same link, as after a replug.
StartReturningSimulator() {
  local tool=$1 dir=$2
  mkdir -p "$dir"
  rm -f "$dir/sim.in" "$dir/sim.log" "$dir/stop"
  : > "$dir/commands"
  mkfifo "$dir/sim.in"
  ( while [ ! -e "$dir/stop" ]; do "$tool" --link "$dir/port"; sleep 0.1; done ) < "$dir/sim.in" >> "$dir/sim.log" 2>&1 &
  RETURNING_PID=$!
  exec 4> "$dir/sim.in"
  tail -n 0 -f "$dir/commands" >&4 &
  RETURNING_FEED_PID=$!
  for _ in $(seq 50); do [ -e "$dir/port" ] && return 0; sleep 0.1; done
  return 1
}

# Ends the returning simulator: no new one comes up, the last one reads the end of its input.
StopReturningSimulator() {
  touch "$1/stop"
  kill "$RETURNING_FEED_PID" 2>/dev/null
  exec 4>&-
  wait "$RETURNING_PID" 2>/dev/null
}

work=$root/$build/e2e
mkdir -p "$work"
StartSimulator "$simulator" "$work" || fail "the simulator printed no pty"
MapPort COM5 "$SIM_PTY"
MapPort COM9 /dev/np72-no-such-port
# The stress suite's sensor; tests/win32/CMakeLists.txt points it at this folder.
stress=$root/$build/stress
StartReturningSimulator "$simulator" "$stress" || fail "the returning simulator made no link"
MapPort COM6 "$stress/port"
wineserver -k; wineserver -w

export NP72_SIM_LOG="Z:$work/sim.log" NP72_SIM_COMMANDS="Z:$work/commands"
rm -f "$work/ctest.log"
export CTEST_LOG=$work/ctest.log
xvfb-run -a -s "-screen 0 2560x1600x24" \
  scripts/run-ctest.sh --test-dir "$build/src/win32" --output-on-failure --timeout 300 -LE screen_1080
status=$?
StopSimulator
StopReturningSimulator "$stress"

# A laptop's screen, 1920 x 1080: the window opens where it fits at 144 dpi.
# Then a look at it there, the whole screen.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  scripts/run-ctest.sh --test-dir "$build/src/win32" --output-on-failure --timeout 120 -L screen_1080 || status=1
unset CTEST_LOG
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  wine explorer /desktop=np72,1920x1080 "$1" & sleep 10
  import -window root "$2"; wineserver -k' _ "$(winepath -w "$build/src/win32/np72.exe")" \
  "$root/$build/np72-1080p-144dpi.png" >/dev/null 2>&1 && echo "screenshot: $root/$build/np72-1080p-144dpi.png"
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1

# The active window with live data, for a look at cut or wrapped texts.
# The sensor is present at start, so the tool opens it without an arrival.
StartSimulator "$simulator" "$work" && MapPort COM5 "$SIM_PTY" &&
  SetFriendlyName NP72000123 "USB Serial Device (COM5)" && wineserver -k && wineserver -w &&
  Screenshot "$build/src/win32/np72.exe" "$root/$build/np72-active.png" &&
  echo "screenshot: $root/$build/np72-active.png"
StopSimulator
wineserver -k

# np72ctl.exe against simulated sensors behind two links that COM5 and COM6
# name, in a prefix of its own whose registry lists one sensor on COM5.
ctl=$root/$build/ctl-e2e
mkdir -p "$ctl"
NewPrefix "$root/$build/ctl-wineprefix" || fail "wineboot (np72ctl) failed"
MapPort COM5 "$ctl/a" && MapPort COM6 "$ctl/b" && SetFriendlyName NP72000123 "USB Serial Device (COM5)"
wineserver -k; wineserver -w
# One server and its services for the hundred runs, started here where no
# test's pipe is open: services that a run starts keep its output open until
# they end, seconds after the run.
wineserver -p >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1
# Its report on stdout: StopSimulator has sent this shell's stderr away.
/usr/bin/python3 tests/ctl_e2e/ctl_e2e_test.py --wine --np72ctl "$root/$build/src/win32/np72ctl.exe" \
  --sim "$simulator" --doc docs/np72ctl.md --links "$ctl" --ports COM5,COM6 --enumerated COM5=NP72000123 2>&1 ||
  status=1
wineserver -k
# The failed checks again, where a short tail of this output still shows them.
if [ "$status" -ne 0 ]; then
  echo "test-win32: failed checks:"
  grep -a -A3 -E '(: Failure$|\[  FAILED  \])' "$work/ctest.log" | grep -av '^0x' | head -n 60
fi
exit "$status"
