"""What np72ctl's end-to-end tests share: the simulated sensor on a pty behind
a stable link, a run of the real np72ctl (natively or under Wine), and the
check of every JSON line against the keys and types docs/np72ctl.md gives."""

import json
import os
import re
import signal
import subprocess
import threading
import time

PATIENCE = 20.0  # a run under Wine on a loaded machine
LOG_TRAIL = 0.05  # from the simulator's log line to this process
CMD_WRITE_SETTINGS = 0x01
CMD_POLL_CURRENT = 0x02
CMD_ZERO_ADJUST = 0x03
CMD_SET_ZERO = 0x04
CMD_CALIBRATE = 0x05
CMD_READ_SETTINGS = 0x06
CMD_READ_VERSION = 0x07
CMD_SHORT_ZERO_ADJUST = 0x08


def signed16(low, high):
    value = low | (high << 8)
    return value - 0x10000 if value & 0x8000 else value


class Sim:
    """np72-sim-pty behind LINK: its console, and every frame it took."""

    def __init__(self, program, link, commands=()):
        # Its pty is the host's own even when this test runs in umockdev's testbed.
        env = {key: value for key, value in os.environ.items() if key not in ("LD_PRELOAD", "UMOCKDEV_DIR")}
        self.process = subprocess.Popen([program, "--link", link], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, env=env)
        self.slave = self.process.stdout.readline().strip()
        self.frames = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read_log, daemon=True)
        self.reader.start()
        for line in commands:
            self.command(line)
        # The console is read before any host's bytes from here on.
        time.sleep(0.1)

    def _read_log(self):
        for line in self.process.stdout:
            if line.startswith("rx "):
                with self.lock:
                    self.frames.append(bytes.fromhex(line[3:]))

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def received(self, code, at_least=0):
        """The frames of a command taken so far; waits for `at_least` of them,
        then a little more, since the log trails the answer by a moment."""
        wait_for(lambda: len(self._taken(code)) >= at_least, PATIENCE if at_least else LOG_TRAIL)
        time.sleep(LOG_TRAIL)
        return self._taken(code)

    def _taken(self, code):
        with self.lock:
            return [frame for frame in self.frames if frame[1] == code]

    def writes(self, at_least=0):
        """The four values of every settings write taken, in order."""
        return [tuple(signed16(frame[i], frame[i + 1]) for i in (6, 8, 10, 12))
                for frame in self.received(CMD_WRITE_SETTINGS, at_least)]

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(timeout=5)
        self.process.stdout.close()


class Host:
    """How np72ctl runs here: its command (with `wine` in front under Wine)."""

    def __init__(self, np72ctl, wine=False):
        self.prefix = (["wine"] if wine else []) + [np72ctl]
        self.wine = wine

    def start(self, args, **kwargs):
        return subprocess.Popen(self.prefix + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)

    def run(self, args, timeout=PATIENCE):
        process = self.start(args)
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
            raise AssertionError(f"np72ctl {' '.join(args)} did not end in {timeout} s: {out!r} {err!r}")
        return Run(args, process.returncode, out, err)

    def path(self, unix_path):
        """A file's name as np72ctl takes it: Z:\\tmp\\... under Wine."""
        if not self.wine:
            return unix_path
        return subprocess.run(["winepath", "-w", unix_path], capture_output=True, text=True, check=True).stdout.strip()

    def interrupt(self, process):
        """Ctrl+C, as the terminal sends it (Wine hands it on as the console's)."""
        process.send_signal(signal.SIGINT)


def text_of(data):
    return data.decode("utf-8").replace("\r\n", "\n")


class Run:
    def __init__(self, args, code, out, err):
        self.args, self.code = args, code
        self.out, self.err = text_of(out), text_of(err)

    def lines(self):
        return [line for line in self.out.split("\n") if line]

    def json_lines(self):
        return [json.loads(line) for line in self.lines()]

    def __repr__(self):
        return f"np72ctl {' '.join(self.args)} -> {self.code}\n--- out\n{self.out}--- err\n{self.err}"


# The documented types, as the tables of docs/np72ctl.md name them.
JSON_TYPES = {
    "string": str,
    "integer": int,
    "number": (int, float),
    "boolean": bool,
    "object": dict,
    "array": list,
    "null": type(None),
}
TABLE_ROW = re.compile(r"^\|\s*`([a-z0-9_]+)`\s*\|\s*([^|]+)\|")


JSON_TABLE_HEADER = re.compile(r"^\|\s*Key\s*\|\s*Type\s*\|")


def documented_keys(doc_path):
    """Every key the document's JSON tables (those headed | Key | Type |) give,
    with the types allowed for it: `| `key` | integer or null | ... |`."""
    keys = {}
    in_json_table = False
    with open(doc_path, encoding="utf-8") as doc:
        for line in doc:
            line = line.strip()
            if not line.startswith("|"):
                in_json_table = False
                continue
            if JSON_TABLE_HEADER.match(line):
                in_json_table = True
            match = TABLE_ROW.match(line)
            if not in_json_table or not match:
                continue
            words = re.findall(r"[a-z]+", match.group(2).lower())
            types = {word for word in words if word in JSON_TYPES}
            if types:
                keys.setdefault(match.group(1), set()).update(types)
    return keys


def undocumented(value, keys, where="line"):
    """What in one JSON value the document does not give: unknown keys, or
    values of another type than documented. Empty when all is documented."""
    faults = []
    if isinstance(value, dict):
        for key, item in value.items():
            path = f"{where}.{key}"
            if key not in keys:
                faults.append(f"{path} is not documented")
                continue
            allowed = tuple(t for name in keys[key] for t in
                            (JSON_TYPES[name] if isinstance(JSON_TYPES[name], tuple) else (JSON_TYPES[name],)))
            # JSON's true and false are no numbers, though Python's bool is an int.
            if isinstance(item, bool) and bool not in allowed or not isinstance(item, allowed):
                faults.append(f"{path} is {type(item).__name__}, documented as {' or '.join(sorted(keys[key]))}")
            faults += undocumented(item, keys, path)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            faults += undocumented(item, keys, f"{where}[{index}]")
    return faults


def wait_for(condition, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


def link_path(directory, name):
    return os.path.join(directory, name)
