"""The real np72 as a user in dialout sees it, read from outside: its open
ports and main thread in /proc, its window on X, the boxes it logs on stderr."""

import glob
import os
import pwd
import subprocess
import threading
import time

from x_window import Screen

USER = "tester"
BOX_CAPTION = "NP72 Viewer:"  # every box the tool shows also goes to stderr under it
SYSCALL_WRITE = "1"
# Where a tty's close waits for its driver to send what it holds.
DRIVER_WAIT = "tty_wait_until_sent"


def wait_for(condition, timeout, step=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


class Tool:
    def __init__(self, program, display, stderr_path):
        account = pwd.getpwnam(USER)
        runtime = f"/run/user/{account.pw_uid}"
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.chown(runtime, account.pw_uid, account.pw_gid)
        env = {"PATH": "/usr/bin:/bin", "HOME": account.pw_dir, "USER": USER, "LANG": "C.UTF-8",
               "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "XDG_RUNTIME_DIR": runtime}
        self.screen = Screen(display)
        self.stderr_path = stderr_path
        with open(stderr_path, "a") as stderr:
            self.process = subprocess.Popen([program], env=env, user=USER, group=USER, extra_groups=["dialout"],
                                            stdout=subprocess.DEVNULL, stderr=stderr, cwd=account.pw_dir)
        self.window = None

    def wait_for_window(self, timeout):
        if not wait_for(lambda: self.running() and self.screen.tool_window() is not None, timeout, 0.1):
            self.kill()
            raise AssertionError(f"no window within {timeout} s")
        self.window = self.screen.tool_window()

    def running(self):
        return self.process.poll() is None

    def ports(self):
        """The ttys the tool holds open."""
        held = set()
        fds = f"/proc/{self.process.pid}/fd"
        try:
            for fd in os.listdir(fds):
                try:
                    target = os.readlink(os.path.join(fds, fd))
                except OSError:
                    continue
                if target.startswith("/dev/tty"):
                    held.add(target)
        except OSError:
            pass
        return held

    def in_write(self):
        """True while the window's thread is inside a write()."""
        try:
            with open(f"/proc/{self.process.pid}/syscall") as syscall:
                return syscall.read().split()[0] == SYSCALL_WRITE
        except (OSError, IndexError):
            return False

    def boxes(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as stderr:
            return [line.strip() for line in stderr if line.startswith(BOX_CAPTION)]

    def close_window(self):
        """Presses the window's close button; returns the time it was pressed."""
        pressed = time.monotonic()
        self.screen.close(self.window)
        return pressed

    def kill(self):
        if self.running():
            self.process.kill()
        self.process.wait()


class DriverWaitWatch:
    """Watches the kernel stacks of a process's threads for a wait on a tty's
    driver; `longest` is the longest such wait seen, in seconds."""

    def __init__(self, pid):
        self.pid = pid
        self.longest = 0.0
        self.running = True
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _waiting(self):
        for stack in glob.glob(f"/proc/{self.pid}/task/*/stack"):
            try:
                with open(stack) as frames:
                    if DRIVER_WAIT in frames.read():
                        return True
            except OSError:
                pass
        return False

    def _watch(self):
        since = None
        while self.running:
            now = time.monotonic()
            if self._waiting():
                since = since or now
                self.longest = max(self.longest, now - since)
            else:
                since = None
            time.sleep(0.01)

    def stop(self):
        self.running = False
        self.thread.join()
        return self.longest
