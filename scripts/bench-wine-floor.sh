#!/usr/bin/env bash
# What Wine itself costs for np72.exe's visible work, beside np72.exe polling
# the simulated sensor: the CPU share of np72_win32_wine_floor.exe in each of
# its modes (timer only; the value texts; the texts and the chart) and of
# np72.exe polling, with the sensor silent and with no sensor, 30 s each, in
# turn, for a few rounds, because this machine's speed wanders from minute to
# minute. Not part of the test command.
#
#   scripts/bench-wine-floor.sh [rounds]      default 3
#
# NP72_WIN32_BUILD (default build-mingw) is the mingw tree with its Wine
# prefix, BUILD_DIR (default build-native) the native tree for the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
source scripts/bench-win32-common.sh

start_win32_bench "np72 np72_win32_wine_floor" "np72-sim-pty"
start_sensor

# CPU share of one program over 30 s, after 5 s to settle.
share() {
  command wine "$@" 2>>"$WORK/wine.log" &
  TOOL_PID=$!
  sleep 5
  local from t0
  from=$(cpu_ticks "$TOOL_PID") t0=$(date +%s.%N)
  sleep 30
  awk -v hz="$(getconf CLK_TCK)" -v ticks="$(($(cpu_ticks "$TOOL_PID") - from))" \
    -v t="$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')" 'BEGIN { printf "%.2f", 100 * ticks / hz / t }'
  kill "$TOOL_PID"
  wait "$TOOL_PID" 2>/dev/null || true
  TOOL_PID=
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "CPU, % of one core, 30 s each:"
printf '%-6s %-12s %-12s %-12s %-12s %-12s %-12s\n' round "wine: timer" "wine: texts" "wine: chart" "np72: polls" \
  "np72: silent" "np72: none"
for round in $(seq "$rounds"); do
  printf '%-6s' "$round"
  for mode in timer texts chart; do printf ' %-12s' "$(share "$build/bench/win32/np72_win32_wine_floor.exe" "$mode")"; done
  plug_in "$SENSOR_TTY"
  printf ' %-12s' "$(share "$build/src/win32/np72.exe")"
  echo "fault silent" >&3
  printf ' %-12s' "$(share "$build/src/win32/np72.exe")"
  echo "fault none" >&3
  plug_out
  printf ' %-12s\n' "$(share "$build/src/win32/np72.exe")"
done
