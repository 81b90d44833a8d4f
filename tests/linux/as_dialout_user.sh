#!/bin/sh
# Runs a test as a user in the dialout group, the users the tool serves: the
# exclusive mark on a tty (TIOCEXCL) keeps them out, not root. Makes the user
# "np72tester" when it is missing; without root it cannot, and skips (77).
set -eu
user=np72tester
if [ "$(id -u)" -ne 0 ]; then
  echo "as_dialout_user: not root, cannot run as $user" >&2
  exit 77
fi
id "$user" >/dev/null 2>&1 || useradd --no-create-home --groups dialout "$user"
exec runuser -u "$user" -- "$@"
