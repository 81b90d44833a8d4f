#!/usr/bin/python3
"""np72ctl's choice of sensor through udev's own enumeration in umockdev's
testbed, and a port the real window holds.

Runs under umockdev's preload (umockdev-wrapper), which also carries over to
the np72ctl and np72 this starts. Each unit is a USB device with its
interface and a tty child carrying the properties udev gives a real one; a
sensor's tty node leads to the pty of a simulator of its own.

    list_test.py NP72CTL NP72 NP72_SIM_PTY DOC
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import gi

gi.require_version("UMockdev", "1.0")
from gi.repository import UMockdev  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ctl_harness import CMD_READ_SETTINGS, Host, Sim, documented_keys, undocumented  # noqa: E402

NP72CTL = NP72 = SIM_PTY = DOC = ""


class Unit:
    """One USB device with its tty, as the kernel and udev would show it."""

    def __init__(self, testbed, port, node, vendor, product, serial):
        self.testbed, self.node = testbed, node
        self.usb = f"/devices/pci0000:00/0000:00:14.0/usb1/{port}"
        self.vendor, self.product, self.serial = vendor, product, serial

    def plug(self, slave):
        os.makedirs(self.testbed.get_root_dir() + "/dev", exist_ok=True)
        os.symlink(slave, f"{self.testbed.get_root_dir()}/dev/{self.node}")
        serial = "E: ID_SERIAL=Vendor_NP72\n"
        if self.serial is not None:
            serial = f"E: ID_SERIAL=Vendor_NP72_{self.serial}\nE: ID_SERIAL_SHORT={self.serial}\n"
        usb_id = f"E: ID_VENDOR_ID={self.vendor}\nE: ID_MODEL_ID={self.product}\n{serial}E: ID_BUS=usb\n"
        self.testbed.add_from_string(
            f"P: {self.usb}\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n{usb_id}\n"
            f"P: {self.usb}/{self.usb.rsplit('/', 1)[1]}:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
            f"E: DRIVER=cdc_acm\n\n"
            f"P: {self.usb}/{self.usb.rsplit('/', 1)[1]}:1.0/tty/{self.node}\nE: SUBSYSTEM=tty\n"
            f"E: DEVNAME=/dev/{self.node}\n{usb_id}")


class ChoiceOfSensorTest(unittest.TestCase):
    def setUp(self):
        self.testbed = UMockdev.Testbed.new()
        self.host = Host(NP72CTL)
        self.keys = documented_keys(DOC)
        self.links = tempfile.mkdtemp(prefix="np72ctl-udev-")
        self.sims = []
        self.window = None

    def tearDown(self):
        if self.window is not None:
            self.window.terminate()
            self.window.wait(timeout=10)
        for sim in self.sims:
            sim.stop()

    def plug(self, port, node, serial, vendor="0483", product="5740"):
        sim = Sim(SIM_PTY, os.path.join(self.links, node))
        self.sims.append(sim)
        Unit(self.testbed, port, node, vendor, product, serial).plug(sim.slave)
        return sim

    def run_json(self, *args, code=0):
        run = self.host.run(["--json", *args])
        self.assertEqual(run.code, code, run)
        lines = run.json_lines()
        for line in lines:
            self.assertEqual(undocumented(line, self.keys), [], line)
        return lines[-1]

    def test_list_shows_the_sensors_only(self):
        self.plug("1-1", "ttyACM0", "NP72000777")
        self.plug("1-2", "ttyACM1", "NP72000778", vendor="1234")  # another maker's device
        self.plug("1-3", "ttyACM2", None)  # a serial udev dropped
        self.plug("1-4", "ttyACM3", "NP72000779")
        self.assertEqual(self.run_json("list")["sensors"],
                         [{"port": "/dev/ttyACM0", "serial": "NP72000777"},
                          {"port": "/dev/ttyACM3", "serial": "NP72000779"}])

    def test_the_one_sensor_is_taken_and_of_two_the_one_named(self):
        first = self.plug("1-1", "ttyACM0", "NP72000777")
        self.assertEqual(self.run_json("info")["serial"], "NP72000777")
        self.assertEqual(len(first.received(CMD_READ_SETTINGS, 1)), 1)
        second = self.plug("1-4", "ttyACM3", "NP72000779")
        error = self.run_json("info", code=2)
        self.assertIn("/dev/ttyACM0", error["message"])
        self.assertIn("NP72000779", error["message"])
        self.assertEqual(self.run_json("--serial", "NP72000779", "settings")["command"], "settings")
        self.assertEqual(len(second.received(CMD_READ_SETTINGS, 1)), 1)
        self.assertEqual(len(first.received(CMD_READ_SETTINGS, 1)), 1)
        self.run_json("--serial", "NP72000123", "info", code=2)

    def test_a_port_the_window_holds_is_exit_code_3_naming_it(self):
        sim = self.plug("1-1", "ttyACM0", "NP72000777")
        # The testbed's directory is in this process's C environment, not in os.environ.
        env = dict(os.environ, UMOCKDEV_DIR=self.testbed.get_root_dir(), QT_QPA_PLATFORM="offscreen",
                   XDG_RUNTIME_DIR=tempfile.mkdtemp(prefix="np72-run-"))
        self.window = subprocess.Popen([NP72], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The window opens a sensor present at its start and asks for its settings.
        self.assertTrue(sim.received(CMD_READ_SETTINGS, 1), "the window did not open the sensor")
        error = self.run_json("info", code=3)
        self.assertIn(f"np72, pid {self.window.pid}", error["message"])
        self.window.terminate()
        self.window.wait(timeout=10)
        self.window = None
        self.assertEqual(self.run_json("version")["command"], "version")


if __name__ == "__main__":
    NP72CTL, NP72, SIM_PTY, DOC = sys.argv[1:5]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
