#!/usr/bin/python3
"""np72ctl's own time, from its start to its result, beyond the sensor's
answer time: for `info` (two questions) and for one reading (`read --count 1`).

The sensor is the simulator on a pty. Its answer time is measured alone, as a
host on the same pty that asks the same questions and waits for the answers;
what np72ctl takes beyond that is its own: start-up, the port's lock and
set-up, framing, output and exit.

    ctl_command_time.py NP72CTL NP72_SIM_PTY [RUNS]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import termios
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "ctl_e2e"))
from ctl_harness import Sim  # noqa: E402

READ_VERSION = bytes([0x5D, 0x07, 0, 0, 0, 0, 0, 0x5A])
READ_SETTINGS = bytes([0x5D, 0x06, 0, 0, 0, 0, 0, 0x5B])
POLL = bytes([0x5D, 0x02, 0, 0, 0, 0, 0, 0x5F])
LONG, SHORT = 18, 8


def ask(fd, question, answer_size):
    os.write(fd, question)
    got = b""
    while len(got) < answer_size:
        got += os.read(fd, answer_size - len(got))


def answer_time_ms(port, questions, runs):
    """The sensor's part alone: from each question to the last byte of its answer."""
    times = []
    fd = os.open(port, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    for _ in range(runs):
        termios.tcflush(fd, termios.TCIFLUSH)
        start = time.perf_counter()
        for question, size in questions:
            ask(fd, question, size)
        times.append((time.perf_counter() - start) * 1000)
    os.close(fd)
    return times


def command_time_ms(np72ctl, port, args, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        run = subprocess.run([np72ctl, "--port", port, "--json", *args], capture_output=True)
        times.append((time.perf_counter() - start) * 1000)
        if run.returncode != 0:
            raise SystemExit(f"np72ctl {' '.join(args)} failed: {run.stdout!r} {run.stderr!r}")
    return times


def spawn_time_ms(runs):
    """What starting any small program costs from here: /bin/true."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(["/bin/true"])
        times.append((time.perf_counter() - start) * 1000)
    return times


def main():
    np72ctl, simulator = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    link = os.path.join(tempfile.mkdtemp(prefix="np72ctl-bench-"), "port")
    sim = Sim(simulator, link)
    try:
        spawn = statistics.median(spawn_time_ms(runs))
        print(f"starting /bin/true from the script: median {spawn:.2f} ms")
        cases = (("info", ["info"], [(READ_VERSION, LONG), (READ_SETTINGS, LONG)]),
                 ("one reading", ["read", "--count", "1"], [(POLL, SHORT)]))
        for name, args, questions in cases:
            command = command_time_ms(np72ctl, link, args, runs)
            answers = answer_time_ms(link, questions, runs)
            own = [c - statistics.median(answers) for c in command]
            print(f"{name}: np72ctl start to result median {statistics.median(command):.2f} ms "
                  f"(p90 {statistics.quantiles(command, n=10)[-1]:.2f}); the sensor's answers "
                  f"{statistics.median(answers):.2f} ms; np72ctl's own time median {statistics.median(own):.2f} ms, "
                  f"of which starting a process {spawn:.2f} ms ({runs} runs)")
    finally:
        sim.stop()


if __name__ == "__main__":
    main()
