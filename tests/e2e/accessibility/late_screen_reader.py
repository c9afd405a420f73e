#!/usr/bin/python3
"""A screen reader started after the program (atspi_desktop.py).

The program starts with no accessibility bus and Qt's accessibility left to the desktop's
status. Then AT-SPI's bus comes up with the status off, and the program must not appear in the
registry (its bridge does not run while no assistive technology is on). Then, as a screen reader
does when it starts, the status is turned on, and the program must appear within a few seconds
with its window and chart, without a restart. Arguments: the program and the Qt version it is
built with. Exit code 77 is a skip.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_desktop as desk  # noqa: E402
from atspi_desktop import check, children, find_app, role, wait_for  # noqa: E402

# What "a few seconds" is: Qt hears the change over D-Bus and connects to the a11y bus.
FOLLOW_TIMEOUT = 10.0


def a11y_bus(env, *args):
    done = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                           "--object-path", "/org/a11y/bus"] + list(args), env=env,
                          timeout=desk.TIMEOUT, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("gdbus %s: exit status %d: %s" % (" ".join(args), done.returncode,
                                                   done.stderr.strip()))
    return done.stdout.strip()


def set_status(env, name, on):
    a11y_bus(env, "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", name,
             "<%s>" % ("true" if on else "false"))


def status(env):
    """The status's properties, e.g. {'IsEnabled': False, 'ScreenReaderEnabled': False}."""
    found = a11y_bus(env, "--method", "org.freedesktop.DBus.Properties.GetAll", "org.a11y.Status")
    return {name: value == "true" for name, value in re.findall(r"'(\w+)': <(true|false)>", found)}


def start_screen_reader(env, before):
    """What a screen reader does as it starts: it listens for the programs' events, and up to
    at-spi2-core 2.60 it sets the status's ScreenReaderEnabled. From 2.61 the bus launcher has
    no such property; it turns IsEnabled on itself once an assistive technology listens."""
    desk.pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed")
    if "ScreenReaderEnabled" in before:
        set_status(env, "ScreenReaderEnabled", True)


def checks(qt, env):
    # The window is up (seen through X alone) before AT-SPI's bus is.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Loomvane$"], env=env, check=True,
                   timeout=desk.START_TIMEOUT, stdout=subprocess.DEVNULL)
    address = a11y_bus(env, "--method", "org.a11y.Bus.GetAddress")  # starts the bus launcher
    print("a11y bus: %s" % address)
    before = status(env)
    check(before and not any(before.values()), "the status starts off: %s" % before)
    desk.import_atspi()
    check(find_app("loomvane") is None, "with no screen reader on, the program is not in AT-SPI")

    started = time.monotonic()
    start_screen_reader(env, before)
    if not check(wait_for(lambda: any(status(env).values())),
                 "the status turns on with the screen reader: %s" % status(env)):
        return
    frame = desk.frame_of(timeout=FOLLOW_TIMEOUT)
    if not check(frame is not None, "the program comes into AT-SPI once a screen reader is on "
                 "(Qt %d.%d)" % qt):
        return
    print("in AT-SPI %.1f s after the screen reader started" % (time.monotonic() - started))
    roles = [role(c) for c in children(frame)]
    check(desk.pyatspi.ROLE_CHART in roles, "its window holds the chart: %s" % roles)
    chart = next(c for c in children(frame) if role(c) == desk.pyatspi.ROLE_CHART)
    check(wait_for(lambda: chart.queryTable().nColumns == 3), "the chart reads as its table")


if __name__ == "__main__":
    desk.main(checks, always_on=False, atspi_first=False)
