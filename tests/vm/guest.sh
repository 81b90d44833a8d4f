#!/bin/sh
# PID 1 of the test guest, on the host's root under an overlay: mounts what a
# booted system has, starts systemd-udevd, runs the scenarios as root (they
# start the tool as a user in dialout), leaves the verdict in the host's
# output folder and powers off.
set -a
. /run/np72-vm.env
set +a
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mkdir -p /dev/pts /dev/shm
mount -t devpts -o gid=5,mode=0620,ptmxmode=0666 devpts /dev/pts
mount -t tmpfs -o mode=1777 shm /dev/shm
mkdir -p -m 1777 /run/lock
mkdir -p /run/np72-out
mount -t 9p -o trans=virtio,version=9p2000.L out /run/np72-out
modprobe configfs && mount -t configfs configfs /sys/kernel/config

finish() {
  sync
  echo o >/proc/sysrq-trigger
  sleep 60 2>/dev/null
}

echo "guest: root after $(cut -d' ' -f1 /proc/uptime) s"
# Only the devices that come later matter: the sensors' ports.
/lib/systemd/systemd-udevd --daemon
echo "guest: up after $(cut -d' ' -f1 /proc/uptime) s"
NP72_VM_OUT=/run/np72-out "$NP72_VM_PYTHON" -u "$NP72_VM_SCENARIOS" 2>&1
echo $? >/run/np72-out/status
finish
