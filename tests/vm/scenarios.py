#!/usr/bin/python3
"""The real np72 on the kernel's cdc-acm driver and systemd-udevd, inside the
test guest (run by tests/vm/guest.sh as root): USB CDC ACM gadgets on the
dummy host controller play the sensors, each with the simulator answering on
the gadget's tty, and the tool runs as a user in dialout on an Xvfb screen.
What is asserted is what a user meets: which sensor the tool opens, what
reaches the sensor and when, how long the window takes to close.

All scenarios run in one boot, one after the other; each reports PASS or FAIL
with what it measured, and the run fails if any did."""

import os
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stall  # noqa: E402
from gadget import Gadget  # noqa: E402
from peer import CMD_POLL_CURRENT, CMD_READ_SETTINGS, Peer  # noqa: E402
from tool import USER, DriverWaitWatch, Tool, wait_for  # noqa: E402

TOOL = os.environ["NP72_VM_TOOL"]
PEER = os.environ["NP72_VM_PEER"]
OUT = os.environ.get("NP72_VM_OUT", "/tmp")
POLL_PERIOD = 0.5
# Generous: the guest is emulated (TCG) on a shared machine.
START_PATIENCE = 120.0
PATIENCE = 30.0
# The bound a user may wait for a closing port or window: the longest wait on
# the driver (a tty's close waiting for what the driver holds) seen in the
# tool's kernel stacks, and the port's close after a pull-out.
CLOSE_LIMIT = 1.0
# A close without a stall, emulated on a shared machine, may take this long;
# the emulated guest's own pace varies by this much from one close to the next.
EMULATED_CLOSE = 15.0
EMULATION_JITTER = 3.0
# How long a failing close is waited for, to tell how long it really took.
CLOSE_EVIDENCE = 45.0
STALL_SECONDS = 12.0
# A fresh poll is due every POLL_PERIOD: what arrives within this of the
# resume was handed to the driver before it.
BURST_WINDOW = 0.45
BURST_LIMIT = 2
# The tool opens the next sensor when the open one goes. False would only
# report what was seen, for a tool that does not do it yet.
TAKEOVER_REQUIRED = True

results = []


def report(name, passed, detail):
    results.append((name, passed))
    print(f"{'PASS' if passed else 'FAIL'} {name}: {detail}", flush=True)


def scenario(function):
    """Runs a scenario; one that cannot go on is a failure, and the next ones still run."""
    name = function.__name__.replace("_", " ")
    print(f"-- {name}", flush=True)
    try:
        function()
    except Exception as error:  # noqa: BLE001 - any error of a scenario is its failure
        traceback.print_exc()
        report(name, False, f"could not go on: {error}")


def opened(peer, since, timeout=PATIENCE):
    """The sensor was opened: its settings asked first, then polls (two at least)."""
    def settled():
        frames = peer.received(since)
        return frames[:1] == [CMD_READ_SETTINGS] and frames.count(CMD_POLL_CURRENT) >= 2
    return wait_for(settled, timeout, 0.1)


def first_frame_time(peer, since):
    with peer.lock:
        return next((stamp for stamp, _, _ in peer.frames if stamp >= since), None)


def closed_within(tool, port, since):
    """Seconds from `since` until the tool no longer holds `port`, or None after PATIENCE."""
    if not wait_for(lambda: port not in tool.ports(), PATIENCE, 0.01):
        return None
    return time.monotonic() - since


class Bench:
    """The guest's desk: two sensors, their peers, the screen and the tool."""

    def __init__(self):
        subprocess.run(["useradd", "-m", "-G", "dialout", USER], check=True)
        for module in ("dummy_hcd num=2", "libcomposite", "usb_f_acm"):
            subprocess.run(["modprobe", *module.split()], check=True)
        self.first = Gadget("np72_first", "NP72000777", "dummy_udc.0")
        self.second = Gadget("np72_second", "NP72000888", "dummy_udc.1")
        self.first_peer = Peer(PEER, self.first.tty)
        self.second_peer = Peer(PEER, self.second.tty)
        # The server picks a free display itself and writes its number when it is ready.
        ready, told = os.pipe()
        self.screen = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0", "1366x768x24",
                                        "-nolisten", "tcp", "-ac"], pass_fds=[told], stderr=subprocess.DEVNULL)
        os.close(told)
        with os.fdopen(ready) as number:
            self.display = ":" + number.readline().strip()
        if self.display == ":":
            raise AssertionError("Xvfb did not start")
        self.tool = None
        self.first_port = None
        self.plain_close = EMULATED_CLOSE
        # Filler bytes sent to the first sensor so far: the frames after them
        # were handed to the driver once the sensor had stopped taking bytes.
        self.filler = 0

    def start_tool(self):
        started = time.monotonic()
        self.tool = Tool(TOOL, self.display, os.path.join(OUT, "np72.stderr"))
        self.tool.wait_for_window(START_PATIENCE)
        print(f"   the window is up {time.monotonic() - started:.1f} s after the start", flush=True)
        return started

    def no_boxes(self, name):
        boxes = self.tool.boxes()
        if boxes:
            report(name + ": no box", False, "; ".join(boxes))

    def stall_first(self):
        """The first sensor stops taking bytes and its buffers fill: a frame given now stays in the driver."""
        self.first_peer.command("stall")
        filler = stall.clog(self.first_port, PATIENCE)
        self.filler += filler
        print(f"   stalled: {filler} filler bytes fill the sensor's buffers", flush=True)


bench = None


def started_without_sensor():
    bench.start_tool()
    report("started without sensor", bench.tool.ports() == set(), f"ports held: {sorted(bench.tool.ports())}")


def plug_in_opens():
    plugged = time.monotonic()
    bench.first.plug()
    bench.first_port = bench.first.wait_for_host_port(PATIENCE)
    ok = opened(bench.first_peer, plugged)
    first = first_frame_time(bench.first_peer, plugged)
    report("plug-in opens", ok and bench.tool.ports() == {bench.first_port},
           f"{bench.first_port} held: {sorted(bench.tool.ports())}; frames {bench.first_peer.received(plugged)[:4]}"
           + (f"; settings asked {first - plugged:.2f} s after the plug-in" if first else ""))
    bench.no_boxes("plug-in opens")


def second_sensor_waits():
    plugged = time.monotonic()
    bench.second.plug()
    second_port = bench.second.wait_for_host_port(PATIENCE)
    time.sleep(6 * POLL_PERIOD)
    untouched = bench.second_peer.received(plugged) == []
    polls = bench.first_peer.received(plugged).count(CMD_POLL_CURRENT)
    report("two sensors: the second is not opened while the first is",
           untouched and bench.tool.ports() == {bench.first_port} and polls >= 3,
           f"{second_port} got {bench.second_peer.received(plugged)}; the tool holds {sorted(bench.tool.ports())}; "
           f"the first got {polls} polls meanwhile")


def pull_out_closes():
    pulled = time.monotonic()
    bench.first.pull()
    took = closed_within(bench.tool, bench.first_port, pulled)
    report("pull-out closes", took is not None and took <= CLOSE_LIMIT and bench.tool.running(),
           f"the port closed {took:.2f} s after the pull-out" if took is not None else "the port stayed open")
    taken_over = opened(bench.second_peer, pulled, 10.0)
    if taken_over or TAKEOVER_REQUIRED:
        report("two sensors: the second is taken over when the first goes", taken_over,
               f"the second got {bench.second_peer.received(pulled)[:3]}")
    else:
        print("NOTE the second sensor was not taken over when the first went: not required yet", flush=True)
    bench.second.pull()
    bench.no_boxes("pull-out closes")


def one_serial_for_two_units():
    """Units whose firmware gives them all one serial: pulling out the idle one leaves the open one's link,
    and pulling out the open one hands over to the other."""
    own_serial = bench.second.serial
    bench.second.set_serial(bench.first.serial)
    plugged = time.monotonic()
    bench.first.plug()
    bench.first_port = bench.first.wait_for_host_port(PATIENCE)
    if not opened(bench.first_peer, plugged):
        raise AssertionError(f"not opened: {bench.first_peer.received(plugged)}")
    bench.second.plug()
    second_port = bench.second.wait_for_host_port(PATIENCE, besides=bench.first_port)
    time.sleep(2 * POLL_PERIOD)
    pulled = time.monotonic()
    bench.second.pull()
    time.sleep(6 * POLL_PERIOD)
    polls = bench.first_peer.received(pulled).count(CMD_POLL_CURRENT)
    report("one serial for two: pulling out the idle unit leaves the open one's link",
           bench.tool.ports() == {bench.first_port} and polls >= 3,
           f"{second_port} pulled; the tool holds {sorted(bench.tool.ports())}; the open one got {polls} polls since")
    bench.second.plug()
    bench.second.wait_for_host_port(PATIENCE, besides=bench.first_port)
    pulled = time.monotonic()
    bench.first.pull()
    report("one serial for two: the other is taken over when the open one goes",
           opened(bench.second_peer, pulled, 10.0), f"the other got {bench.second_peer.received(pulled)[:3]}")
    bench.second.pull()
    bench.second.set_serial(own_serial)
    bench.no_boxes("one serial for two")


def close_window():
    """Presses the close button; returns the seconds until the window went, until the tool ended (or None),
    and the longest wait on the driver meanwhile."""
    watch = DriverWaitWatch(bench.tool.process.pid)
    pressed = bench.tool.close_window()
    gone = ended = None
    deadline = pressed + CLOSE_EVIDENCE
    while time.monotonic() < deadline and ended is None:
        if gone is None and bench.tool.screen.tool_window() is None:
            gone = time.monotonic() - pressed
        if not bench.tool.running():
            ended = time.monotonic() - pressed
        time.sleep(0.01)
    waited = watch.stop()
    bench.tool.kill()
    return gone, ended, waited


def seconds(value):
    return f"{value:.2f} s" if value is not None else f"more than {CLOSE_EVIDENCE:.0f} s"


def window_close_with_sensor():
    plugged = time.monotonic()
    bench.first.plug()
    bench.first_port = bench.first.wait_for_host_port(PATIENCE)
    if not opened(bench.first_peer, plugged):
        raise AssertionError(f"not opened: {bench.first_peer.received(plugged)}")
    gone, ended, waited = close_window()
    bench.plain_close = ended if ended is not None else EMULATED_CLOSE
    report("window close", ended is not None and ended <= EMULATED_CLOSE and waited <= CLOSE_LIMIT,
           f"the window went {seconds(gone)} and the tool ended {seconds(ended)} after its close button; "
           f"it waited on the driver {waited:.2f} s")


def present_at_start_is_opened():
    started = bench.start_tool()
    report("a sensor present at start is opened",
           opened(bench.first_peer, started) and bench.tool.ports() == {bench.first_port},
           f"frames {bench.first_peer.received(started)[:4]}; the tool holds {sorted(bench.tool.ports())}")


def stall_then_resume():
    bench.stall_first()
    stalled = time.monotonic()
    samples = writing_twice = 0
    last_in_write = False
    while time.monotonic() - stalled < STALL_SECONDS:
        in_write = bench.tool.in_write()
        writing_twice += in_write and last_in_write
        last_in_write = in_write
        samples += 1
        time.sleep(0.05)
    report("hard stall: the window stays free", writing_twice == 0 and bench.tool.ports() == {bench.first_port},
           f"{samples} looks at the window's thread over {STALL_SECONDS:.0f} s, {writing_twice} found it in a "
           f"write twice running; the tool holds {sorted(bench.tool.ports())}")

    resumed = time.monotonic()
    bench.first_peer.command("resume")
    time.sleep(3.0)
    # Frames that reached the sensor's buffers while they filled arrive first;
    # what the tool handed the driver after it had stopped taking comes after
    # the filler.
    absorbed = bench.first_peer.received(resumed, resumed + BURST_WINDOW)
    burst = bench.first_peer.received(resumed, resumed + BURST_WINDOW, after_skipping=bench.filler)
    later = bench.first_peer.received(resumed + BURST_WINDOW, resumed + 3.0)
    report("resume after a 12 s stall: nothing late", len(burst) <= BURST_LIMIT,
           f"{len(burst)} frames handed over during the stall arrived within {BURST_WINDOW} s of the resume "
           f"({burst.count(CMD_POLL_CURRENT)} polls; at most {BURST_LIMIT}: the one in the driver and the next poll); "
           f"before them {len(absorbed) - len(burst)} that the sensor's buffers took while they filled")
    report("resume after a 12 s stall: polled again", later.count(CMD_POLL_CURRENT) >= 2,
           f"{later.count(CMD_POLL_CURRENT)} polls in the next {3.0 - BURST_WINDOW:.2f} s")
    bench.no_boxes("resume")


def pull_out_during_stall_closes():
    bench.stall_first()
    time.sleep(2.0)
    watch = DriverWaitWatch(bench.tool.process.pid)
    pulled = time.monotonic()
    bench.first.pull()
    took = closed_within(bench.tool, bench.first_port, pulled)
    # A descriptor leaves the table before its close waits: the wait is watched on.
    time.sleep(2 * CLOSE_LIMIT)
    waited = watch.stop()
    report("pull-out during a stall closes",
           took is not None and took <= CLOSE_LIMIT and waited <= CLOSE_LIMIT and bench.tool.running(),
           (f"the port closed {took:.2f} s after the pull-out" if took is not None else "the port stayed open")
           + f"; the tool waited on the driver {waited:.2f} s")
    bench.first_peer.command("resume")
    plugged = time.monotonic()
    bench.first.plug()
    bench.first_port = bench.first.wait_for_host_port(PATIENCE)
    report("replugged after the stall: opened", opened(bench.first_peer, plugged),
           f"frames {bench.first_peer.received(plugged)[:4]}")


def window_close_during_stall():
    bench.stall_first()
    time.sleep(2.0)
    gone, ended, waited = close_window()
    limit = bench.plain_close + EMULATION_JITTER
    report("window close during a stall", ended is not None and ended <= limit and waited <= CLOSE_LIMIT,
           f"it waited on the driver {waited:.2f} s (at most {CLOSE_LIMIT:.0f} s); the window went {seconds(gone)} "
           f"and the tool ended {seconds(ended)} after its close button (at most {limit:.2f} s: the close without "
           f"a stall, {bench.plain_close:.2f} s, and the emulation's jitter)")


def main():
    global bench
    bench = Bench()
    for step in (started_without_sensor, plug_in_opens, second_sensor_waits, pull_out_closes,
                 one_serial_for_two_units, window_close_with_sensor, present_at_start_is_opened, stall_then_resume,
                 pull_out_during_stall_closes, window_close_during_stall):
        scenario(step)
    failed = [name for name, passed in results if not passed]
    print(f"{len(results) - len(failed)} passed, {len(failed)} failed" + (": " + "; ".join(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
