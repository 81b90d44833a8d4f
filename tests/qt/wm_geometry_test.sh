#!/usr/bin/env bash
# The window under a real window manager (openbox on Xvfb) on a screen of a
# given size, optionally with a panel along its bottom: the outer frame is
# 926 x 615 at the expected corner (646, 177 where it fits) and lies wholly in
# the work area, measured from outside the tool.
# Usage: wm_geometry_test.sh <np72-demo> <screen WxH> <expected left top> [screenshot.png [panel height]]
set -euo pipefail
demo=$1
screen=$2
corner=$3
screenshot=${4:-}
panel=${5:-0}
width=${screen%x*}
height=${screen#*x}
. "$(dirname "$0")/desktop.sh"

start_xvfb "$screen"
start_openbox

# A panel: any client that reserves the bottom of the screen (a strut), as a
# task bar does; openbox takes it out of the work area.
if ((panel > 0)); then
  xmessage -geometry "${width}x${panel}+0+$((height - panel))" panel >/dev/null 2>&1 &
  desktop_pids+=($!)
  panel_window() { xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
  wait_for 20 sh -c "xprop -root _NET_CLIENT_LIST | grep -q '# 0x'"
  xprop -id "$(panel_window)" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL \
    "0, 0, 0, $panel, 0, 0, 0, 0, 0, 0, 0, $((width - 1))"
  workarea_is() { xprop -root _NET_WORKAREA | grep -q "= 0, 0, $width, $((height - panel))"; }
  wait_for 20 workarea_is || { echo "FAIL: openbox kept the panel in the work area: $(xprop -root _NET_WORKAREA)"; exit 1; }
fi

"$demo" >"$WORK/demo.log" 2>&1 &
desktop_pids+=($!)

# The tool's window among the clients, by its class.
first_client() {
  local window
  for window in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ,); do
    xprop -id "$window" WM_CLASS 2>/dev/null | grep -q '"np72' && echo "$window" && return
  done
}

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

expected="$corner 926 615"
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
echo "PASS: outer frame $expected under openbox on $screen"

read -r left top frame_width frame_height <<<"$(outer)"
if ((left < 0 || top < 0 || left + frame_width > width || top + frame_height > height - panel)); then
  echo "FAIL: the frame $left $top $frame_width $frame_height leaves the work area of the $screen screen"
  exit 1
fi
echo "PASS: the whole frame lies in the work area"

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
  xwd -root -silent | convert xwd:- -crop "$((frame_width + 20))x$((frame_height + 20))+$((left - 10))+$((top - 10))" \
    +repage "$screenshot"
  echo "screenshot: $screenshot"
fi
