#!/usr/bin/env bash
# Runs ctest with the given arguments, giving a failed test one more run, and
# ends by naming every test that failed a run: a test that passed only on its
# second run is shown, never hidden. Its output also goes to $CTEST_LOG when
# that is set. The exit status is ctest's.
set -uo pipefail
log=${CTEST_LOG:-$(mktemp)}
ctest "$@" --repeat until-pass:2 2>&1 | tee -a "$log"
status=${PIPESTATUS[0]}
failed_runs=$(grep -aE '^[0-9/ ]*Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' "$log" | sed -E 's/^[0-9/ ]*//; s/ *\.\.\.+.*//' | sort -u)
if [ -n "$failed_runs" ]; then
  if [ "$status" -eq 0 ]; then
    echo "run-ctest: these tests failed a first run and passed their second:"
  else
    echo "run-ctest: these tests failed a run:"
  fi
  echo "$failed_runs"
fi
[ -n "${CTEST_LOG:-}" ] || rm -f "$log"
exit "$status"
