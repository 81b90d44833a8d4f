"""The sensor peer on a gadget's tty: np72-sim-tty, with the frames it received
and when (CLOCK_MONOTONIC, the clock of time.monotonic())."""

import subprocess
import threading

CMD_POLL_CURRENT = 0x02
CMD_READ_SETTINGS = 0x06


class Peer:
    def __init__(self, program, tty):
        self.process = subprocess.Popen([program, tty], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        # (time, command code, bytes skipped before it) of every command frame taken
        self.frames = []
        self.skipped = 0
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read_log, daemon=True)
        self.reader.start()

    def _read_log(self):
        for line in self.process.stdout:
            stamp, kind, value = line.rstrip("\n").split(" ", 2)
            with self.lock:
                if kind == "rx":
                    self.frames.append((float(stamp), bytes.fromhex(value)[1], self.skipped))
                elif kind == "skipped":
                    self.skipped = int(value)

    def received(self, since=0.0, until=float("inf"), after_skipping=0):
        """The codes of the frames taken in [since, until) that came after `after_skipping` filler bytes."""
        with self.lock:
            return [code for stamp, code, skipped in self.frames
                    if since <= stamp < until and skipped >= after_skipping]

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def stop(self):
        self.command("quit")
        self.process.wait(timeout=10)
