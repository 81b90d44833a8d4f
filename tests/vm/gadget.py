"""A USB CDC ACM gadget that the host sees as an NP72: configfs on the dummy
host controller, plugged in by binding it to its UDC, pulled out by unbinding."""

import glob
import os
import time

GADGETS = "/sys/kernel/config/usb_gadget"


def write(path, text):
    with open(path, "w") as attribute:
        attribute.write(text + "\n")


class Gadget:
    def __init__(self, name, serial, udc):
        self.serial, self.udc = serial, udc
        self.root = os.path.join(GADGETS, name)
        os.makedirs(os.path.join(self.root, "strings/0x409"))
        write(os.path.join(self.root, "idVendor"), "0x0483")
        write(os.path.join(self.root, "idProduct"), "0x5740")
        write(os.path.join(self.root, "strings/0x409/serialnumber"), serial)
        write(os.path.join(self.root, "strings/0x409/manufacturer"), "Test")
        write(os.path.join(self.root, "strings/0x409/product"), "NP72")
        os.makedirs(os.path.join(self.root, "configs/c.1"))
        function = os.path.join(self.root, "functions/acm.usb0")
        os.makedirs(function)
        os.symlink(function, os.path.join(self.root, "configs/c.1/acm.usb0"))
        with open(os.path.join(function, "port_num")) as number:
            # The sensor's end: the gadget's own tty, there before any plug-in.
            self.tty = "/dev/ttyGS" + number.read().strip()

    def set_serial(self, serial):
        """While unplugged: the serial the host will read."""
        self.serial = serial
        write(os.path.join(self.root, "strings/0x409/serialnumber"), serial)

    def plug(self):
        write(os.path.join(self.root, "UDC"), self.udc)

    def pull(self):
        write(os.path.join(self.root, "UDC"), "")

    def host_port(self, besides=None):
        """The host's tty for this gadget once udev has made its node for dialout, or None; `besides` is
        another unit's tty with the same serial."""
        for tty in glob.glob("/sys/class/tty/ttyACM*"):
            try:
                with open(os.path.join(os.path.realpath(tty + "/device"), "../serial")) as serial:
                    if serial.read().strip() != self.serial:
                        continue
            except OSError:
                continue
            node = "/dev/" + os.path.basename(tty)
            if node == besides:
                continue
            try:
                # udev's rule gives a tty its group; before that it is root's.
                if os.stat(node).st_gid != 0:
                    return node
            except OSError:
                pass
        return None

    def wait_for_host_port(self, timeout, besides=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            port = self.host_port(besides)
            if port is not None:
                return port
            time.sleep(0.05)
        raise AssertionError(f"no host port for {self.serial} within {timeout} s")
