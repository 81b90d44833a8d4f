"""The sensor peer on a gadget's tty: np72-sim-tty, with the frames it received
and when (CLOCK_MONOTONIC, the clock of time.monotonic())."""

import subprocess
import threading

CMD_POLL_CURRENT = 0x02
CMD_READ_SETTINGS = 0x06


class Peer:
    def __init__(self, program, tty):
        self.process = subprocess.Popen([program, tty], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.frames = []  # (time, command code) of every command frame taken
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read_log, daemon=True)
        self.reader.start()

    def _read_log(self):
        for line in self.process.stdout:
            stamp, direction, frame = line.rstrip("\n").split(" ", 2)
            if direction == "rx":
                with self.lock:
                    self.frames.append((float(stamp), bytes.fromhex(frame)[1]))

    def received(self, since=0.0, until=float("inf")):
        with self.lock:
            return [code for stamp, code in self.frames if since <= stamp < until]

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def stop(self):
        self.command("quit")
        self.process.wait(timeout=10)
