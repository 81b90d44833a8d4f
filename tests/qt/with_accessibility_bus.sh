#!/usr/bin/env bash
# Runs a command on a private X desktop with a private session bus and its
# accessibility bus, as a desktop session has them. Qt 6.4 waits for the
# accessibility bus but does not start it: asking the session bus for its
# address starts it.
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
  "$@"' sh "$@"
