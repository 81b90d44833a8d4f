#!/usr/bin/env bash
# The window under a real window manager (openbox on Xvfb): the outer frame
# is 926 x 615 with its corner at 646, 177, measured from outside the tool.
# Usage: wm_geometry_test.sh <np72-demo> [screenshot.png]
set -euo pipefail
demo=$1
screenshot=${2:-}
. "$(dirname "$0")/desktop.sh"

start_xvfb
start_openbox
"$demo" >"$WORK/demo.log" 2>&1 &
desktop_pids+=($!)

# The outer frame as "left top width height": the client's place and size
# from the X server, the frame's extents from the window manager.
outer() {
  local window extents info left right top bottom
  window=$(first_client)
  [[ -n $window ]] || return 1
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  [[ -n $extents ]] || return 1
  read -r left right top bottom <<<"$extents"
  info=$(xwininfo -id "$window")
  echo "$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - left))" \
    "$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - top))" \
    "$(($(sed -n 's/.*Width: *//p' <<<"$info") + left + right))" \
    "$(($(sed -n 's/.*Height: *//p' <<<"$info") + top + bottom))"
}
outer_is() { [[ "$(outer 2>/dev/null)" == "$1" ]]; }

expected="646 177 926 615"
if ! wait_for 20 outer_is "$expected"; then
  echo "FAIL: outer frame (left top width height) is '$(outer)', expected '$expected'"
  cat "$WORK/demo.log"
  exit 1
fi
# And it stays so once the window has settled.
sleep 1
if ! outer_is "$expected"; then
  echo "FAIL: the outer frame moved to '$(outer)' after settling"
  exit 1
fi
echo "PASS: outer frame $expected under openbox"

# No maximise button is asked for: the Motif hints' functions and decorations
# leave out maximise (0x10 and 0x40). Openbox itself still offers it for any
# window that may be resized.
read -r flags functions decorations _ < <(xprop -id "$(first_client)" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ,)
if ((!(flags & 3) || (functions & 0x10) || (decorations & 0x40))); then
  echo "FAIL: the Motif hints allow maximising: $flags $functions $decorations"
  exit 1
fi
echo "PASS: no maximise in the Motif hints"

if [[ -n $screenshot ]]; then
  # The frame and a margin of desktop around it.
  xwd -root -silent | convert xwd:- -crop 946x635+636+167 +repage "$screenshot"
  echo "screenshot: $screenshot"
fi
