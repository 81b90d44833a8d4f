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
  Xvfb -displayfd 3 -screen 0 "${1:-1920x1080}x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  desktop_pids+=($!)
  wait_for 20 grep -qs . "$WORK/display" || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}

start_openbox() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "openbox did not start"; cat "$WORK/openbox.log"; return 1; }
}

# The first client window that the window manager lists.
first_client() {
  xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'
}
