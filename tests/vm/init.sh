#!/bin/busybox sh
# The initramfs's /init: the host's root, read-only over 9p, becomes the
# guest's root under a tmpfs overlay, so the guest runs the host's installed
# programs and the build while everything it writes stays in memory. Then
# switch_root (a chroot would leave udevadm settle waiting on nothing) hands
# over to the guest script named in /run.env.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
for module in $(cat /modules/order); do insmod "/modules/$module" || echo "init: $module did not load"; done
mkdir -p /lower /rw /newroot
# cache=loose: nothing on the host changes while the guest runs.
mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=262144 host /lower ||
  { echo "init: the host's root is not shared"; poweroff -f; }
mount -t tmpfs -o mode=0755 rw /rw
mkdir -p /rw/upper /rw/work
mount -t overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work overlay /newroot ||
  { echo "init: no overlay"; poweroff -f; }
mkdir -p /newroot/run
mount -t tmpfs -o mode=0755 run /newroot/run
cp /run.env /newroot/run/np72-vm.env
umount /proc /sys
mount --move /dev /newroot/dev
. /run.env
exec switch_root /newroot /bin/sh "$NP72_VM_GUEST"
