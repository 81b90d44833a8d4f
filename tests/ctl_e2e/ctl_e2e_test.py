#!/usr/bin/python3
"""The real np72ctl against the simulated sensor on a pty: every command, a
sensor that answers late, never, with a bad checksum or after an IdentFrame,
settings carried from one unit to another, a unit that stores what was not
written, Ctrl+C during a CSV read, and a port another np72ctl holds. Every
JSON line of every run is checked against the keys and types that
docs/np72ctl.md documents.

    ctl_e2e_test.py --np72ctl PATH --sim NP72_SIM_PTY --doc docs/np72ctl.md --links DIR
                    [--wine --ports COM5,COM6 --enumerated COM5=NP72000123]

Natively the sensors' ports are the links DIR/a and DIR/b themselves; under
Wine the caller maps COM5 and COM6 to them, and its registry lists the
sensor --enumerated names.
"""

import argparse
import csv
import io
import os
import re
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ctl_harness import (CMD_CALIBRATE, CMD_POLL_CURRENT, CMD_READ_SETTINGS, CMD_READ_VERSION,  # noqa: E402
                         CMD_SET_ZERO, CMD_SHORT_ZERO_ADJUST, CMD_WRITE_SETTINGS, CMD_ZERO_ADJUST, Host, Sim,
                         documented_keys, undocumented, wait_for)

ARGS = None
POWER_UP_WRITABLE = (2000, 0, 100, 2000)  # the simulator's pressure setting and thresholds
ISO_LOCAL = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$")
DID_NOT_CONFIRM = "the sensor did not confirm; it may have executed the command"


class Np72ctlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = Host(ARGS.np72ctl, ARGS.wine)
        cls.keys = documented_keys(ARGS.doc)
        cls.links = [os.path.join(ARGS.links, "a"), os.path.join(ARGS.links, "b")]
        cls.ports = ARGS.ports.split(",") if ARGS.ports else cls.links
        cls.enumerated = dict(item.split("=") for item in ARGS.enumerated.split(",")) if ARGS.enumerated else {}

    def setUp(self):
        self.sims = []
        self.work = tempfile.mkdtemp(prefix="np72ctl-e2e-")

    def tearDown(self):
        for sim in self.sims:
            sim.stop()

    def sensor(self, index=0, commands=()):
        sim = Sim(ARGS.sim, self.links[index], commands)
        self.sims.append(sim)
        return sim

    def run_ctl(self, *args, index=0, code=0, timeout=None):
        run = self.host.run(["--port", self.ports[index], *args], **({"timeout": timeout} if timeout else {}))
        self.assertEqual(run.code, code, run)
        if "--json" in args:
            for line in run.json_lines():
                self.assertEqual(undocumented(line, self.keys), [], f"{line} of {run}")
        return run

    def result(self, *args, **kwargs):
        lines = self.run_ctl("--json", *args, **kwargs).json_lines()
        self.assertEqual(len(lines), 1, lines)
        return lines[0]

    # -- the documentation the checks read

    def test_the_document_gives_keys_and_types(self):
        for key in ("type", "command", "port", "serial", "firmware_version", "crc32", "time", "pressure_kpa"):
            self.assertIn(key, self.keys, f"docs/np72ctl.md has no table row for `{key}`")

    # -- every command

    def test_info_shows_port_version_crc_and_the_six_settings(self):
        self.sensor()
        info = self.result("info")
        self.assertEqual(info["port"], self.ports[0])
        self.assertEqual(info["firmware_version"], "1.5")
        self.assertIn("80000001", info["crc32"].upper())
        values = info["settings"]
        self.assertEqual(len(values), 6, values)
        self.assertEqual(sorted(v for v in values.values() if isinstance(v, int))[-1], 2000)
        text = self.run_ctl("info").out
        self.assertIn("1.5", text)

    def test_version_and_settings_ask_once_each(self):
        sim = self.sensor()
        self.assertEqual(self.result("version")["firmware_version"], "1.5")
        self.assertEqual(len(sim.received(CMD_READ_VERSION, 1)), 1)
        settings = self.result("settings")["settings"]
        self.assertIn(2000, settings.values())
        self.assertEqual(len(sim.received(CMD_READ_SETTINGS, 1)), 1)

    def test_read_gives_stamped_readings_as_json_and_csv(self):
        sim = self.sensor()
        readings = self.run_ctl("--json", "read", "--count", "3", "--interval", "100").json_lines()
        self.assertEqual(len(readings), 3)
        for reading in readings:
            self.assertEqual(reading["type"], "reading")
            self.assertRegex(reading["time"], ISO_LOCAL)
        elapsed = [reading["elapsed_s"] for reading in readings]
        self.assertEqual(elapsed[0], 0)
        self.assertEqual(elapsed, sorted(elapsed))
        self.assertEqual(len(sim.received(CMD_POLL_CURRENT, 3)), 3)

        rows = list(csv.reader(io.StringIO(self.run_ctl("read", "--count", "2", "--csv").out)))
        self.assertEqual(len(rows), 3, rows)
        for row in rows[1:]:
            self.assertEqual(len(row), len(rows[0]))
            self.assertRegex(row[0], ISO_LOCAL)
            for cell in row[1:4]:
                float(cell)  # a C-locale number: '.' for decimals
                self.assertNotIn(",", cell)

    def test_set_writes_the_given_values_and_keeps_the_rest(self):
        sim = self.sensor()
        self.run_ctl("--json", "set", "--threshold1", "10", "--threshold3", "1400")
        self.assertEqual(sim.writes(1), [(2000, 10, 100, 1400)])
        self.assertEqual(self.result("settings")["settings"]["threshold1"], 10)

    def test_defaults_writes_the_default_settings_once(self):
        sim = self.sensor(commands=["settings 4567 12345 1500 10 300 1400"])
        self.run_ctl("--json", "defaults")
        self.assertEqual(sim.writes(1), [POWER_UP_WRITABLE])

    def test_each_sensor_command_is_sent_once_and_its_answer_shown(self):
        for command, code in (("zero", CMD_ZERO_ADJUST), ("set-zero", CMD_SET_ZERO), ("calibrate", CMD_CALIBRATE),
                              ("short-zero", CMD_SHORT_ZERO_ADJUST)):
            with self.subTest(command):
                sim = self.sensor()
                line = self.result(command)
                self.assertEqual(line["command"], command)
                self.assertEqual(len(sim.received(code, 1)), 1)
                self.run_ctl(command)
                sim.stop()
                self.sims.remove(sim)

    def test_bad_arguments_reach_no_sensor(self):
        sim = self.sensor()
        for args in (("set", "--threshold1", "32768"), ("set", "--threshold2", "12a"), ("read", "--count", "x"),
                     ("frobnicate",)):
            with self.subTest(args=args):
                run = self.run_ctl("--json", *args, code=2)
                self.assertEqual(run.json_lines()[-1]["type"], "error")
        self.assertEqual(sim.frames, [])

    # -- sensors that misbehave

    def test_a_late_answer_within_the_time_out_is_taken(self):
        self.sensor(commands=["delay 300"])
        self.assertEqual(self.result("--timeout", "1000", "version")["firmware_version"], "1.5")

    def test_an_answer_later_than_the_time_out_is_no_answer(self):
        # Within a second after the time-out: a read that overruns its wait takes it.
        sim = self.sensor(commands=["delay 800"])
        run = self.run_ctl("--json", "--timeout", "300", "--retries", "1", "settings", code=4)
        self.assertEqual(run.json_lines()[-1]["type"], "error")
        self.assertEqual(len(sim.received(CMD_READ_SETTINGS, 2)), 2)  # a read is asked again

    def test_a_silent_sensor_is_no_answer_and_a_write_is_never_sent_twice(self):
        sim = self.sensor(commands=["fault silent"])
        self.run_ctl("--timeout", "200", "info", code=4)
        for command, code in (("defaults", CMD_WRITE_SETTINGS), ("zero", CMD_ZERO_ADJUST)):
            run = self.run_ctl("--timeout", "200", command, code=4)
            self.assertIn(DID_NOT_CONFIRM, run.err)
            self.assertEqual(len(sim.received(code, 1)), 1)

    def test_answers_with_a_bad_checksum_are_passed_over(self):
        sim = self.sensor(commands=["fault badsum"])
        self.run_ctl("--json", "--timeout", "200", "--retries", "2", "read", "--count", "1", code=4)
        self.assertEqual(len(sim.received(CMD_POLL_CURRENT, 3)), 3)

    def test_an_ident_frame_before_the_answer_is_passed_over(self):
        sim = self.sensor(commands=["delay 400"])
        process = self.host.start(["--port", self.ports[0], "--json", "version"])
        self.assertTrue(sim.received(CMD_READ_VERSION, 1))
        sim.command("ident 7")
        out, err = process.communicate(timeout=20)
        self.assertEqual(process.returncode, 0, err)
        lines = [line for line in out.decode().splitlines() if line.strip()]
        self.assertEqual(len(lines), 1, lines)
        self.assertIn('"1.5"', lines[0])

    def test_a_sensor_that_stores_other_values_fails_the_write(self):
        sim = self.sensor(commands=["fault wrongstore"])
        run = self.run_ctl("--json", "set", "--threshold1", "10", code=5)
        self.assertEqual(run.json_lines()[-1]["type"], "error")
        self.assertEqual(len(sim.writes(1)), 1)

    # -- one unit's settings into another

    def test_settings_saved_from_one_unit_load_into_another(self):
        path = os.path.join(self.work, "unit.json")
        file = self.host.path(path)
        self.sensor(0)
        self.run_ctl("--json", "save", file, index=0)
        with open(path, encoding="utf-8") as saved:
            self.assertIn("1.5", saved.read())
        other = self.sensor(1, ["settings 4000 11000 1500 10 300 1400"])

        dry = self.result("load", file, "--dry-run", index=1)
        self.assertEqual(other.writes(), [])
        self.assertFalse(dry["written"])
        differing = {value["name"] for value in dry["values"] if value["differs"]}
        self.assertTrue({"pressure_setting", "threshold1", "threshold2", "threshold3"} <= differing, differing)

        text = self.run_ctl("load", file, index=1).out
        self.assertIn("differs, not written", text)  # the unit's own calibration stays
        self.assertEqual(other.writes(1), [POWER_UP_WRITABLE])
        confirmed = self.result("settings", index=1)["settings"]
        self.assertEqual(confirmed["pressure_setting"], 2000)

    def test_a_file_from_other_firmware_is_refused_unless_forced(self):
        path = os.path.join(self.work, "unit.json")
        file = self.host.path(path)
        self.sensor(0)
        self.run_ctl("save", file, index=0)
        other = self.sensor(1, ["version 2 0 12345678"])
        self.run_ctl("--json", "load", file, index=1, code=6)
        self.assertEqual(other.writes(), [])
        self.run_ctl("--json", "load", file, "--force", index=1)
        self.assertEqual(other.writes(1), [POWER_UP_WRITABLE])

    def test_a_damaged_settings_file_is_refused_before_anything_is_sent(self):
        path = os.path.join(self.work, "unit.json")
        file = self.host.path(path)
        self.sensor(0)
        self.run_ctl("save", file, index=0)
        with open(path, encoding="utf-8") as saved:
            text = saved.read()
        with open(path, "w", encoding="utf-8") as damaged:
            damaged.write(text[: len(text) // 2])
        other = self.sensor(1)
        self.run_ctl("--json", "load", file, index=1, code=6)
        self.assertEqual(other.writes(), [])

    # -- the user and other programs

    def test_ctrl_c_during_a_csv_read_leaves_only_whole_rows(self):
        self.sensor()
        process = self.host.start(["--port", self.ports[0], "read", "--csv", "--interval", "50"])
        rows = []
        started = time.monotonic()
        while len(rows) < 4 and time.monotonic() - started < 20:
            rows.append(process.stdout.readline())
        time.sleep(0.13)  # between two readings, or in the middle of one
        self.host.interrupt(process)
        rest, err = process.communicate(timeout=10)
        self.assertIn(process.returncode, (0, 130), err)
        text = b"".join(rows).decode() + rest.decode()
        self.assertTrue(text.endswith("\n"), text[-80:])
        table = list(csv.reader(io.StringIO(text.replace("\r\n", "\n"))))
        self.assertGreaterEqual(len(table), 4)
        for row in table:
            self.assertEqual(len(row), len(table[0]), row)

    def test_a_port_another_np72ctl_holds_is_not_opened(self):
        if self.host.wine:
            self.skipTest("Wine does not keep a pty's COM port to one opener")
        self.sensor()
        holder = self.host.start(["--port", self.ports[0], "read", "--interval", "100"])
        try:
            self.assertTrue(wait_for(lambda: holder.stdout.readline()))
            run = self.run_ctl("--json", "info", code=3)
            error = run.json_lines()[-1]
            self.assertEqual(error["type"], "error")
            self.assertIn(f"np72ctl, pid {holder.pid}", error["message"])
        finally:
            self.host.interrupt(holder)
            holder.communicate(timeout=10)
        self.run_ctl("info")

    # -- which sensor

    def test_the_one_sensor_plugged_in_is_taken_and_a_missing_one_is_usage(self):
        self.sensor()
        if self.enumerated:
            (port, serial), = self.enumerated.items()
            listed = self.host.run(["--json", "list"])
            self.assertEqual(listed.json_lines()[0]["sensors"], [{"port": port, "serial": serial}])
            self.assertEqual(self.host.run(["--json", "info"]).code, 0)
            self.assertEqual(self.host.run(["--serial", "NP72999999", "info"]).code, 2)
        else:
            run = self.host.run(["--json", "info"])
            self.assertEqual(run.code, 2, run)
        self.assertEqual(self.host.run(["--port", "/dev/np72-no-such-port" if not self.host.wine else "COM9",
                                        "info"]).code, 3)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--np72ctl", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--doc", required=True)
    parser.add_argument("--links", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--ports", default="")
    parser.add_argument("--enumerated", default="")
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.links, exist_ok=True)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
