#!/usr/bin/env bash
# The Linux tool on the kernel's own USB serial driver: boots a small QEMU
# guest on Debian's kernel (TCG) with the host's root shared read-only over
# 9p, where a USB CDC ACM gadget on the dummy host controller plays the
# sensor, cdc-acm and systemd-udevd give the tool its port, and the tool runs
# as a user in dialout. The scenarios are tests/vm/scenarios.py.
# Usage: scripts/test-vm.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-test}")
np72=$build/src/qt/np72
peer=$build/sim/pty/np72-sim-tty
kernel=$(ls /boot/vmlinuz-* 2>/dev/null | sort -V | tail -n 1 || true)
version=${kernel#/boot/vmlinuz-}

skip() {
  echo "SKIPPED: the real-driver test cannot run here: $*"
  exit 0
}
command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is missing (package qemu-system-x86)"
[[ -n $kernel && -d /lib/modules/$version ]] || skip "no kernel image with its modules (package linux-image-amd64)"
busybox=$(command -v busybox || true)
# The initramfs has no libraries: a busybox that asks for an interpreter is no use.
[[ -n $busybox ]] && ! readelf -l "$busybox" | grep -q INTERP || skip "no static busybox (package busybox-static)"
for program in "$np72" "$peer"; do
  [[ -x $program ]] || { echo "FAIL: $program is not built"; exit 1; }
done

work=$build/vm
rm -rf "$work"
mkdir -p "$work/initramfs/"{bin,modules,proc,sys,dev} "$work/out"
cp "$busybox" "$work/initramfs/bin/busybox"
cp tests/vm/init.sh "$work/initramfs/init"
# What the guest needs before it reaches the host's root: virtio, 9p and overlay.
for module in virtio_pci 9pnet_virtio 9p overlay; do
  modprobe -S "$version" --show-depends "$module" | awk '$1 == "insmod" { print $2 }'
done | awk '!seen[$0]++' | while read -r path; do
  cp "$path" "$work/initramfs/modules/"
  basename "$path" >>"$work/initramfs/modules/order"
done
cat >"$work/initramfs/run.env" <<ENV
NP72_VM_GUEST=$PWD/tests/vm/guest.sh
NP72_VM_PYTHON=/usr/bin/python3
NP72_VM_SCENARIOS=${NP72_VM_SCENARIOS:-$PWD/tests/vm/scenarios.py}
NP72_VM_TOOL=$np72
NP72_VM_PEER=$peer
ENV
(cd "$work/initramfs" && find . | "$busybox" cpio -o -H newc 2>/dev/null | gzip -1 >"$work/initramfs.gz")

echo "Booting $kernel under TCG; the guest's console follows."
status=0
timeout 900 qemu-system-x86_64 -accel tcg -smp 2 -m 1024 -nodefaults -display none -serial stdio -no-reboot \
  -kernel "$kernel" -initrd "$work/initramfs.gz" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1" \
  -virtfs local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$work/out",mount_tag=out,security_model=none \
  </dev/null || status=$?
((status == 0)) || { echo "FAIL: the guest did not finish (qemu exit $status)"; exit 1; }
[[ -s $work/out/status ]] || { echo "FAIL: the guest left no verdict"; exit 1; }
exit "$(cat "$work/out/status")"
