#!/usr/bin/python3
"""Prints, as JSON, what a screen reader finds in one process's windows
through AT-SPI: every object that shows, with its role, name, text, actions
and place on the screen. Usage: read_accessible.py <pid>"""
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
            return app
    return None


def describe(node):
    extents = node.get_extents(Atspi.CoordType.SCREEN)
    entry = {
        "role": node.get_role_name(),
        "name": node.get_name(),
        "extents": [extents.x, extents.y, extents.width, extents.height],
    }
    text = node.get_text_iface()
    if text is not None:
        entry["text"] = text.get_text(0, text.get_character_count())
    action = node.get_action_iface()
    if action is not None:
        entry["actions"] = [action.get_action_name(i) for i in range(action.get_n_actions())]
    return entry


def walk(node, found):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is None or not child.get_state_set().contains(Atspi.StateType.SHOWING):
            continue  # hidden controls are not read
        found.append(describe(child))
        walk(child, found)


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + 20
    app = application(pid)
    while app is None and time.monotonic() < deadline:
        time.sleep(0.2)
        app = application(pid)
    if app is None:
        sys.exit("no application with process %d on the accessibility bus" % pid)
    found = []
    walk(app, found)
    json.dump(found, sys.stdout, ensure_ascii=False)


main()
