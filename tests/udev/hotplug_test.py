#!/usr/bin/python3
"""The real np72 and its own libudev monitor against umockdev's testbed.

Runs under umockdev's preload (umockdev-wrapper): the testbed lives in this
process, and only a testbed whose owner runs under the preload sends uevents.
Each unit is a USB device with its interface and a tty child carrying the
properties udev gives a real one. The tty's node is a pty of the unit's own,
made on every plug: umockdev 0.17 keeps the pty of a node it made (an `N:`
line) after the device is removed, and will not add that node again. This
process relays the pty's master to an np72-sim-pty of the unit's own. The tool
is read from outside only: the commands its sensors receive (the simulator's
log) and its window on an Xvfb screen of the test's own.

    hotplug_test.py NP72 NP72_SIM_PTY
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty
import unittest

import gi

gi.require_version("UMockdev", "1.0")
from gi.repository import UMockdev  # noqa: E402

NP72 = SIM_PTY = ""
CMD_POLL_CURRENT = 0x02
CMD_READ_SETTINGS = 0x06
# The indicator's middle, on a screen where the window's client area is at
# 646, 177: GroupBox6 at 8, 8, Image1 at 19, 36 in it, 10 x 10.
INDICATOR = (646 + 8 + 19 + 5, 177 + 8 + 36 + 5)
RED = (255, 0, 0)
GREEN = (0, 128, 0)
POLL_PERIOD = 0.5
PATIENCE = 5.0
# From the tool's start to its window and first port, on a loaded machine.
START_PATIENCE = 20.0
# Every box the tool shows also goes to its stderr under this caption.
BOX_CAPTION = "NP72 Viewer:"


def wait_for(condition, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def die_with_test():
    """Children end with this process, however it ends."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def env_without_preload():
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)
    env.pop("UMOCKDEV_DIR", None)
    return env


class Simulator:
    """np72-sim-pty behind the testbed's pty: bytes go both ways unchanged."""

    def __init__(self, master):
        self.master = master
        self.process = subprocess.Popen([SIM_PTY], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=env_without_preload(), text=True, preexec_fn=die_with_test)
        slave_path = self.process.stdout.readline().strip()
        self.slave = os.open(slave_path, os.O_RDWR | os.O_NOCTTY)
        self.commands = []  # the command code of every frame the sensor took
        self.lock = threading.Lock()
        self.running = True
        self.relay = threading.Thread(target=self._relay, daemon=True)
        self.relay.start()
        self.reader = threading.Thread(target=self._read_log, daemon=True)
        self.reader.start()

    def _relay(self):
        ends = {self.master: self.slave, self.slave: self.master}
        while self.running:
            ready, _, _ = select.select(list(ends), [], [], 0.05)
            for source in ready:
                try:
                    data = os.read(source, 4096)
                except OSError:  # EIO: the other side of the pty hung up
                    data = b""
                if not data:
                    time.sleep(0.05)
                    continue
                os.write(ends[source], data)

    def _read_log(self):
        for line in self.process.stdout:
            if line.startswith("rx "):
                frame = bytes.fromhex(line[3:])
                with self.lock:
                    self.commands.append(frame[1])

    def count(self, code):
        with self.lock:
            return self.commands.count(code)

    def stop(self):
        self.running = False
        self.relay.join()
        os.close(self.slave)
        self.process.stdin.close()
        self.process.wait(timeout=5)
        self.process.stdout.close()


class Unit:
    """One USB device with its tty, as the kernel and udev would show it."""

    def __init__(self, testbed, port, node, vendor, product, serial, driver, model):
        self.testbed = testbed
        self.usb = f"/sys/devices/pci0000:00/0000:00:14.0/usb1/{port}"
        self.interface = f"{self.usb}/{port}:1.0"
        self.tty = f"{self.interface}/tty/{node}"
        self.devnode = f"/dev/{node}"
        self.vendor, self.product, self.serial, self.driver, self.model = vendor, product, serial, driver, model
        self.simulator = None
        self.master = self.slave = -1

    def _usb_id(self):
        # udev keeps a serial in ID_SERIAL_SHORT; without one (a serial with
        # odd characters is dropped) ID_SERIAL is only <vendor>_<model>.
        serial = f"E: ID_SERIAL=Vendor_{self.model}\n"
        if self.serial is not None:
            serial = f"E: ID_SERIAL=Vendor_{self.model}_{self.serial}\nE: ID_SERIAL_SHORT={self.serial}\n"
        return (f"E: ID_VENDOR_ID={self.vendor}\nE: ID_MODEL_ID={self.product}\n{serial}"
                f"E: ID_MODEL={self.model}\nE: ID_BUS=usb\n")

    def _tty_properties(self):
        """What udev's rules add to the kernel's record of the tty."""
        return (f"{self._usb_id()}E: ID_USB_INTERFACE_NUM=00\nE: ID_USB_DRIVER={self.driver}\n"
                f"E: ID_PATH=pci-0000:00:14.0-usb-0:{self.usb.rsplit('-', 1)[1]}:1.0\n")

    def _records(self, tty_complete):
        return (f"P: {self.usb[len('/sys'):]}\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n{self._usb_id()}"
                f"A: idVendor={self.vendor}\nA: idProduct={self.product}\nA: serial={self.serial or ''}\n"
                f"A: product={self.model}\n\n"
                f"P: {self.interface[len('/sys'):]}\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
                f"E: DRIVER={self.driver}\nA: bInterfaceClass=02\n\n"
                f"P: {self.tty[len('/sys'):]}\nE: SUBSYSTEM=tty\nE: DEVNAME={self.devnode}\n"
                + (self._tty_properties() if tty_complete else ""))

    def plug(self, tty_complete=True):
        """Without tty_complete, the tty is there with the kernel's record only,
        as udev's enumeration shows it while udev is still running its rules."""
        # Like the kernel, the node is there before udev announces it: a pty
        # of the unit's own, fresh on every plug.
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        os.makedirs(self.testbed.get_root_dir() + "/dev", exist_ok=True)
        os.symlink(os.ttyname(self.slave), self.testbed.get_root_dir() + self.devnode)
        self.simulator = Simulator(self.master)
        # Parents first: udev announces the USB device, its interface, then the tty.
        self.testbed.add_from_string(self._records(tty_complete))

    def complete(self):
        """udev has run its rules for the tty: its record gains the USB
        properties, and udev's own add announces it."""
        for line in self._tty_properties().splitlines():
            name, value = line[len("E: "):].split("=", 1)
            self.testbed.set_property(self.tty, name, value)
        self.testbed.uevent(self.tty, "add")

    def unplug(self):
        # The kernel hangs the tty up and takes its node away; udev then
        # reports the removal.
        self.hang_up()
        self.remove()

    def hang_up(self):
        if self.simulator is not None:
            self.simulator.stop()
            self.simulator = None
        os.close(self.master)
        os.close(self.slave)
        os.unlink(self.testbed.get_root_dir() + self.devnode)

    def remove(self):
        # The tty, the interface and the device, children first.
        for path in (self.tty, self.interface, self.usb):
            self.testbed.uevent(path, "remove")
            self.testbed.remove_device(path)

    def polls(self):
        return self.simulator.count(CMD_POLL_CURRENT)

    def settings_requests(self):
        return self.simulator.count(CMD_READ_SETTINGS)


def sensor(testbed, port, node, serial):
    return Unit(testbed, port, node, "0483", "5740", serial, "cdc_acm", "NP72")


class Screen:
    """An Xvfb display of this test's own."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=[write_end], env=env_without_preload(), preexec_fn=die_with_test, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            self.display = ":" + numbers.readline().strip()

    def pixel(self, x, y):
        shot = subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", f"1x1+{x}+{y}",
                               "-depth", "8", "rgb:-"], capture_output=True, env=env_without_preload(), check=True)
        return tuple(shot.stdout[:3])

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)


class RealHotplug(unittest.TestCase):
    def setUp(self):
        self.testbed = UMockdev.Testbed.new()
        self.screen = Screen()
        self.units = []
        self.tool = None
        self.runtime = tempfile.mkdtemp(prefix="np72-udev-")

    def tearDown(self):
        boxes = []
        if self.tool is not None:
            self.tool.terminate()
            self.tool.wait(timeout=5)
            with open(self.stderr_path, encoding="utf-8", errors="replace") as stderr:
                boxes = [line for line in stderr if line.startswith(BOX_CAPTION)]
            self.remove_port_locks(self.tool.pid)
        for unit in self.units:
            if unit.simulator is not None:
                unit.simulator.stop()
        self.screen.close()
        shutil.rmtree(self.runtime, ignore_errors=True)
        self.assertEqual(boxes, [], "the tool showed a box")

    def remove_port_locks(self, pid):
        """QSerialPort's lock files of a port the ended tool held open."""
        for unit in self.units:
            lock = "/run/lock/LCK.." + os.path.basename(unit.devnode)
            try:
                with open(lock) as holder:
                    if holder.readline().strip() == str(pid):
                        os.unlink(lock)
            except OSError:
                pass

    def unit(self, unit):
        self.units.append(unit)
        return unit

    def start_tool(self):
        env = dict(os.environ, UMOCKDEV_DIR=self.testbed.get_root_dir(), DISPLAY=self.screen.display,
                   QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime,
                   # Its own display and session: a guard apart from any other tool running.
                   XDG_SESSION_ID=f"umockdev-{os.getpid()}")
        self.stderr_path = os.path.join(self.runtime, "np72.stderr")
        with open(self.stderr_path, "w") as stderr:
            self.tool = subprocess.Popen([NP72], env=env, stderr=stderr, preexec_fn=die_with_test)

    def assert_active(self, unit, timeout=PATIENCE):
        """The tool opened the unit: its settings asked once, polls coming, the indicator blinking green."""
        self.assertTrue(wait_for(lambda: unit.settings_requests() >= 1, timeout), "no settings request")
        self.assert_polled(unit)

    def assert_polled(self, unit):
        polls = unit.polls()
        self.assertTrue(wait_for(lambda: unit.polls() >= polls + 2), "no polls")
        self.assertEqual(unit.settings_requests(), 1)
        self.assertTrue(wait_for(lambda: self.screen.pixel(*INDICATOR) == GREEN), "the indicator is not green")

    def assert_idle(self, unit):
        """The tool leaves the unit alone."""
        time.sleep(3 * POLL_PERIOD)
        self.assertEqual(unit.simulator.commands, [])

    def assert_waiting(self, timeout=PATIENCE):
        self.assertTrue(wait_for(lambda: self.screen.pixel(*INDICATOR) == RED, timeout), "the indicator is not red")
        self.assertIsNone(self.tool.poll(), "the tool ended")

    def test_sensor_present_at_start_then_unplugged_and_replugged(self):
        first = self.unit(sensor(self.testbed, "1-2", "ttyACM90", "NP72000123"))
        first.plug()
        self.start_tool()
        self.assert_active(first, START_PATIENCE)

        # The tty hanging up closes the port before udev has said anything.
        first.hang_up()
        self.assert_waiting()
        first.remove()

        # The same node again, on a fresh pty.
        first.plug()
        self.assert_active(first)
        self.assertIsNone(self.tool.poll())

    def test_sensor_plugged_in_later_beside_other_devices(self):
        self.start_tool()
        self.assert_waiting(START_PATIENCE)
        # A unit of the sensor's kind whose serial udev dropped: the marker
        # is in its ID_SERIAL only, as the model's name. It stays closed.
        stranger = self.unit(sensor(self.testbed, "1-4", "ttyACM91", None))
        stranger.plug()
        self.assert_idle(stranger)

        first = self.unit(sensor(self.testbed, "1-2", "ttyACM90", "NP72000123"))
        first.plug()
        self.assert_active(first)

        # A USB serial adapter comes and goes beside the working sensor.
        adapter = self.unit(Unit(self.testbed, "1-3", "ttyUSB90", "0403", "6001", "A10K4XYZ", "ftdi_sio",
                                 "FT232R_USB_UART"))
        adapter.plug()
        self.assert_idle(adapter)
        adapter.unplug()
        stranger.unplug()
        self.assert_polled(first)

    def test_second_unit(self):
        first = self.unit(sensor(self.testbed, "1-2", "ttyACM90", "NP72000123"))
        second = self.unit(sensor(self.testbed, "1-3", "ttyACM91", "NP72000456"))
        first.plug()
        self.start_tool()
        self.assert_active(first, START_PATIENCE)

        # One port at a time: the second unit waits while the first is open.
        second.plug()
        self.assert_idle(second)
        self.assert_polled(first)

        # udev's removal alone closes the first (its tty has not hung up
        # yet), and the second, plugged in all along, is opened in its place.
        first.remove()
        self.assert_active(second)
        polls = first.polls()
        time.sleep(2 * POLL_PERIOD)
        self.assertEqual(first.polls(), polls, "the removed unit is still polled")
        first.hang_up()

        # The first back, left alone; the second's tty hangs up before udev
        # says anything, and the first is opened in its place.
        first.plug()
        self.assert_idle(first)
        second.hang_up()
        self.assert_active(first)
        second.remove()
        self.assert_polled(first)

    def test_sensor_whose_udev_record_is_completed_after_the_start(self):
        # The tool enumerates while udev is still running its rules for the
        # tty: no USB properties yet. udev's own add then brings them.
        first = self.unit(sensor(self.testbed, "1-2", "ttyACM90", "NP72000123"))
        first.plug(tty_complete=False)
        self.start_tool()
        self.assert_waiting(START_PATIENCE)
        self.assertEqual(first.simulator.commands, [])
        first.complete()
        self.assert_active(first)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    NP72, SIM_PTY = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "import"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing")
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
