# Sourced by the tests that need a real X desktop: a private Xvfb on a free
# display, optionally with openbox. $WORK is the test's private folder (also
# its XDG_RUNTIME_DIR); what the test starts and adds to desktop_pids ends,
# and the folder goes, when the test's shell exits.

WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK
export QT_QPA_PLATFORM=xcb
desktop_pids=()
# A process may have ended already (openbox ends with its X server): under
# set -e a failed kill would fail the test after it passed.
trap 'for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$WORK"' EXIT

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Its screen is $1 pixels (default 1920x1080).
start_xvfb() {
  # The server picks a free display itself and writes its number when it is ready.
  # -noreset: the server does not reset when its last client leaves, which a
  # client arriving at that moment (openbox after a polling xprop) can meet.
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1920x1080}x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  desktop_pids+=($!)
  wait_for 20 grep -qs . "$WORK/display" || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n 1 "$WORK/display")"
  wait_for 20 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY takes no client"; cat "$WORK/xvfb.log"; return 1; }
}

# A window manager that gave up at its start is started again, and what it
# said is shown, up to three times.
start_openbox() {
  local attempt pid
  for attempt in 1 2 3; do
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    pid=$!
    desktop_pids+=($pid)
    wait_for 20 openbox_manages_or_ended "$pid"
    openbox_manages && return 0
    kill -0 "$pid" 2>/dev/null && break
    echo "openbox ended at its start (attempt $attempt on $DISPLAY):"
    cat "$WORK/openbox.log"
  done
  echo "openbox did not start"
  cat "$WORK/xvfb.log"
  return 1
}

openbox_manages() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
openbox_manages_or_ended() { openbox_manages || ! kill -0 "$1" 2>/dev/null; }

# The first client window that the window manager lists.
first_client() {
  xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'
}
