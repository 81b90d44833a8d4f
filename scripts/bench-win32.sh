#!/usr/bin/env bash
# The Windows tool's figures under Wine (Xvfb, the host's pty as the COM
# port): latency from the sensor's last byte to the window's text, start to
# window shown, and a soak of the real np72.exe polling the simulated sensor
# (CPU share over the first minute and over the whole soak, memory, threads,
# descriptors), then its CPU share with the port open and the sensor silent.
# Not part of the test command.
#
#   scripts/bench-win32.sh [soak minutes]      default 10; fractions allowed
#
# NP72_WIN32_BUILD (default build-mingw) is the mingw tree with its Wine
# prefix, BUILD_DIR (default build-native) the native tree for the pty tools.
# Needs mingw-w64, wine, xvfb, python3.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
minutes=${1:-10}
source scripts/bench-win32-common.sh

start_win32_bench "np72 np72_win32_latency_probe np72_win32_startup_bench" "np72-pty-sensor np72-sim-pty"
win() { winepath -w "$1" 2>/dev/null; }
# Wine's own messages (and its server's, which it starts) go to a log.
wine() { command wine "$@" 2>>"$WORK/wine.log"; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== Latency, the sensor's last byte on the pty to Edit2's text (np72.exe's composition under Wine)"
for run in "300 50" "1000 3"; do
  read -r frames pause <<<"$run"
  "$BUILD_DIR/bench/np72-pty-sensor" "$frames" "$pause" "$WORK/written" >"$WORK/sensor.out" &
  sensor=$!
  for _ in $(seq 100); do [[ -s $WORK/sensor.out ]] && break; sleep 0.05; done
  plug_in "$(head -n1 "$WORK/sensor.out")"
  wine "$build/bench/win32/np72_win32_latency_probe.exe" "$(win "$WORK")\\shown" "$frames"
  wait "$sensor"
  /usr/bin/python3 - "$WORK/written" "$WORK/shown" "$pause" <<'PY'
import sys
written = [int(line) for line in open(sys.argv[1])]
shown = [int(line) for line in open(sys.argv[2])]
if len(written) != len(shown):
    sys.exit(f"{len(written)} frames written, {len(shown)} shown")
warm_up = 20
latencies = sorted((s - w) / 1000 for w, s in zip(written[warm_up:], shown[warm_up:]))
pick = lambda share: latencies[int(share * (len(latencies) - 1))]
print(f"{len(latencies)} frames {sys.argv[3]} ms apart: median {pick(0.5) / 1000:.2f} ms, "
      f"p99 {pick(0.99) / 1000:.2f} ms, max {latencies[-1] / 1000:.2f} ms, min {latencies[0] / 1000:.2f} ms; "
      f"frames written {1e9 * (len(written) - 1) / (written[-1] - written[0]):.0f}/s, "
      f"shown {1e9 * (len(shown) - 1) / (shown[-1] - shown[0]):.0f}/s")
PY
done

echo "== Process start to window shown (no sensor)"
plug_out
wine "$build/bench/win32/np72_win32_startup_bench.exe" 11 "$(win "$build/src/win32/np72.exe")"

echo "== Soak: np72.exe polling the simulated sensor for $minutes min"
start_sensor
plug_in "$SENSOR_TTY"
command wine "$build/src/win32/np72.exe" 2>>"$WORK/wine.log" &
TOOL_PID=$!
for _ in $(seq 400); do grep -q '^rx' "$WORK/sim.log" && break; sleep 0.05; done
server=
for pid in $(pgrep -u "$(id -u)" -x wineserver64 || pgrep -u "$(id -u)" -x wineserver); do
  { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && server=$pid
done
# Each thread's ticks too: the port's monitoring thread is the last one the tool started.
thread_ticks() { for task in /proc/"$TOOL_PID"/task/*; do echo "${task##*/} $(cpu_ticks "$TOOL_PID/task/${task##*/}")"; done; }
thread_shares() {
  join <(sort <<<"$1") <(thread_ticks | sort) | sort -n | awk '{ printf "  thread %s: %d ticks\n", $1, $3 - $2 }'
}
soak_threads=$(thread_ticks)
table=$WORK/soak.tsv
started=$(date +%s.%N)
length=$(awk -v m="$minutes" 'BEGIN { print m * 60 }')
while :; do
  kill -0 "$TOOL_PID" 2>/dev/null || { echo "the tool ended during the soak" >&2; exit 1; }
  elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$elapsed" "$(resident_kib "$TOOL_PID")" "$(descriptors "$TOOL_PID")" \
    "$(threads "$TOOL_PID")" "$(cpu_ticks "$TOOL_PID")" "$(polls_received)" "$(cpu_ticks "$server")" >>"$table"
  awk -v e="$elapsed" -v l="$length" 'BEGIN { exit !(e >= l) }' && break
  sleep 5
done
cp "$table" "$root/$build/win32-soak.tsv"
awk -v hz="$(getconf CLK_TCK)" '
  { n++; t[n] = $1; rss[n] = $2; fd[n] = $3; th[n] = $4; cpu[n] = $5; polls[n] = $6; srv[n] = $7
    if (n == 1 || $2 < rmin) rmin = $2; if ($2 > rmax) rmax = $2
    if (n == 1 || $3 < fmin) fmin = $3; if ($3 > fmax) fmax = $3
    if (n == 1 || $4 < tmin) tmin = $4; if ($4 > tmax) tmax = $4
    if (minute == 0 && $1 >= 60) minute = n }
  END {
    printf "soak: %.1f min, %d samples, %d polls answered\n", t[n] / 60, n, polls[n]
    printf "resident memory: %d KiB after start, %d KiB at the end (%d..%d)\n", rss[1], rss[n], rmin, rmax
    printf "open descriptors: %d..%d; threads: %d..%d\n", fmin, fmax, tmin, tmax
    if (minute) printf "CPU, first minute: np72.exe %.2f %% of one core, wineserver %.2f %%\n",
      100 * (cpu[minute] - cpu[1]) / hz / (t[minute] - t[1]), 100 * (srv[minute] - srv[1]) / hz / (t[minute] - t[1])
    printf "CPU, whole soak: np72.exe %.2f %% of one core, wineserver %.2f %%\n",
      100 * (cpu[n] - cpu[1]) / hz / (t[n] - t[1]), 100 * (srv[n] - srv[1]) / hz / (t[n] - t[1])
  }' "$table"
echo "table: $root/$build/win32-soak.tsv"
echo "the soak's CPU ticks by thread:"
thread_shares "$soak_threads"

echo "== Idle: the port open, the sensor silent (its fault \"silent\"), 30 s"
echo "fault silent" >&3
sleep 5
threads_from=$(thread_ticks)
tool_from=$(cpu_ticks "$TOOL_PID") server_from=$(cpu_ticks "$server") idle_from=$(date +%s.%N)
sleep 30
thread_shares "$threads_from"
awk -v hz="$(getconf CLK_TCK)" -v t="$(awk -v a="$idle_from" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')" \
  -v tool="$(($(cpu_ticks "$TOOL_PID") - tool_from))" -v server="$(($(cpu_ticks "$server") - server_from))" \
  'BEGIN { printf "CPU while idle: np72.exe %.2f %% of one core, wineserver %.2f %% (%d and %d ticks of 1/%d s in %.1f s)\n",
             100 * tool / hz / t, 100 * server / hz / t, tool, server, hz, t }'
