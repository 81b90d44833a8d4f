#!/usr/bin/env bash
# Installs what is needed, builds everything from scratch and runs every test:
# the core and the simulator (also under AddressSanitizer and
# UndefinedBehaviorSanitizer), the Linux front-end (also on the kernel's USB
# serial driver in a virtual machine), np72ctl end to end (in ctest) and the
# Debian package, and the Windows front-end and np72ctl.exe under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# One tree serves the tests, the real-driver test and the package: the
# release preset with Debian's hardening flags, so what is tested is what is
# shipped. The dev preset differs from it only in the build type; it is
# configured to show it still stands.
echo "== Everything, as the package is built (preset release), and its tests"
scripts/build-deb.sh build-test
QT_QPA_PLATFORM=offscreen scripts/run-ctest.sh --test-dir build-test --output-on-failure -j2
rm -rf build-test-dev && cmake --preset dev -B build-test-dev >/dev/null

echo "== The Linux tool on the kernel's cdc-acm driver, in a virtual machine"
scripts/test-vm.sh build-test

echo "== Debian package: lintian, install, start, removal"
scripts/test-deb.sh build-test

echo "== Core and simulator under AddressSanitizer and UndefinedBehaviorSanitizer (preset sanitize)"
rm -rf build-sanitize
cmake --preset sanitize
cmake --build --preset sanitize
scripts/run-ctest.sh --preset sanitize -j2

echo "== Windows front-end under Wine"
NP72_SIMULATOR="$PWD/build-test/sim/pty/np72-sim-pty" scripts/test-win32.sh

echo "== A minute of fuzzing the receive path"
scripts/test-fuzz.sh
echo "All test suites passed."
