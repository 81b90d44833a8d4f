"""A hard stall on the real driver. A gadget's tty that is not read takes the
host's bytes into its buffers (the tty's 4 KiB and the function's USB
requests) before the device refuses any: the host's end is filled here, as
root beside the tool, with filler bytes that begin no command, until a write
stays in cdc-acm. From then on what the tool hands the driver stays there."""

import fcntl
import os
import struct
import termios
import time

FILLER = b"\xff" * 2048


def unsent(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.TIOCOUTQ, b"\0" * 4))[0]


def clog(port, timeout):
    """Fills the way to the device behind `port` until the driver keeps what it is given; returns the bytes."""
    fd = os.open(port, os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
    written = 0
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline:
            try:
                written += os.write(fd, FILLER)
            except BlockingIOError:
                return written
            # Held twice, well apart: not a transfer under way but a device that refuses.
            time.sleep(0.3)
            if unsent(fd) > 0:
                time.sleep(0.5)
                if unsent(fd) > 0:
                    return written
        raise AssertionError(f"the device still took bytes after {written}")
    finally:
        os.close(fd)
