#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/build-deb.sh, checked
# by lintian (no error; every warning left is explained in docs/linux.md),
# installed with apt-get, the installed np72 started (offscreen) and np72ctl
# run without a display, then removed again. Runs as root; leaves np72
# uninstalled, and refuses to touch an np72 installed before it.
#
#   scripts/test-deb.sh [BUILT_TREE]   (a tree scripts/build-deb.sh built: its
#                                       package is tested as it stands)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD_DIR:-build-deb}}

installed() { dpkg-query -W -f='${Status}' np72 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "np72 is installed already; remove it first (apt-get remove np72)" >&2
  exit 1
fi

if [ $# -eq 0 ]; then
  echo "== Release tree and package"
  scripts/build-deb.sh "$build"
fi
ls "$build"/np72_*.deb >/dev/null

echo "== lintian"
status=0
lintian --fail-on error --display-level ">=warning" "$build"/np72_*.deb >"$build/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$build/lintian.txt" || true
if ((status != 0)); then
  echo "lintian reports errors (or could not check the package)" >&2
  exit 1
fi
for tag in $(awk '$1 == "W:" {print $3}' "$build/lintian.txt" | sort -u); do
  grep -q -- "\`$tag\`" docs/linux.md || {
    echo "lintian warning $tag is not explained in docs/linux.md" >&2
    exit 1
  }
done

echo "== apt-get install"
trap 'apt-get remove -y -q --purge np72 >/dev/null 2>&1 || true' EXIT
(cd "$build" && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./np72_*.deb >/dev/null)
rules="$(pkg-config --variable=udevdir udev)/rules.d/60-np72.rules"
for file in /usr/bin/np72 /usr/bin/np72ctl "$rules" /usr/share/doc/np72/copyright /usr/share/doc/np72/changelog.gz \
  /usr/share/man/man1/np72.1.gz /usr/share/man/man1/np72ctl.1.gz /usr/share/applications/np72.desktop; do
  dpkg -S "$file" >/dev/null || {
    echo "the package does not own $file" >&2
    exit 1
  }
done
man -l /usr/share/man/man1/np72.1.gz 2>/dev/null | grep -q 'service tool for the NP72 pressure sensor'
man -l /usr/share/man/man1/np72ctl.1.gz 2>/dev/null | grep -q 'the sensor.s answer differs from what was written'

echo "== the installed np72ctl, without a display"
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/np72ctl --help | grep -q 'Exit codes'
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/np72ctl --json list | grep -q '"command":"list"'

echo "== the installed np72, offscreen"
log="$build/np72-installed.log"
QT_QPA_PLATFORM=offscreen /usr/bin/np72 >"$log" 2>&1 &
pid=$!
sleep 3
running=$(readlink "/proc/$pid/exe" || true)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [[ $running != /usr/bin/np72 ]]; then
  echo "the installed np72 did not keep running:" >&2
  cat "$log" >&2
  exit 1
fi
# A second instance of this user's session would say so and wait for its box.
if grep -q 'уже работает' "$log"; then
  echo "another np72 holds the guard; stop it and run again" >&2
  exit 1
fi

echo "== apt-get remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q --purge np72 >/dev/null
trap - EXIT
if installed || [[ -e /usr/bin/np72 || -e /usr/bin/np72ctl || -e $rules ]]; then
  echo "np72 is still installed after its removal" >&2
  exit 1
fi
echo "The Debian package passed."
