#!/usr/bin/python3
"""A screen reader started after the program (atspi_desktop.py).

The program starts with no accessibility bus and Qt's accessibility left to the desktop's
status. Then AT-SPI's bus comes up with the status off, and the program must not appear in the
registry (its bridge does not run while no assistive technology is on). Then, as a screen reader
does when it starts, the status's ScreenReaderEnabled is set, and the program must appear within
a few seconds with its window and chart, without a restart. Arguments: the program and the Qt
version it is built with. Exit code 77 is a skip.
"""

import os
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
    return subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                           "--object-path", "/org/a11y/bus"] + list(args), env=env, check=True,
                          timeout=desk.TIMEOUT, capture_output=True, text=True).stdout.strip()


def set_status(env, name, on):
    a11y_bus(env, "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", name,
             "<%s>" % ("true" if on else "false"))


def checks(qt, env):
    # The window is up (seen through X alone) before AT-SPI's bus is.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Loomvane$"], env=env, check=True,
                   timeout=desk.START_TIMEOUT, stdout=subprocess.DEVNULL)
    address = a11y_bus(env, "--method", "org.a11y.Bus.GetAddress")  # starts the bus launcher
    print("a11y bus: %s" % address)
    check(a11y_bus(env, "--method", "org.freedesktop.DBus.Properties.Get", "org.a11y.Status",
                   "ScreenReaderEnabled") == "(<false>,)", "the status starts off")
    desk.import_atspi()
    check(find_app("loomvane") is None, "with no screen reader on, the program is not in AT-SPI")

    set_status(env, "ScreenReaderEnabled", True)
    turned_on = time.monotonic()
    frame = desk.frame_of(timeout=FOLLOW_TIMEOUT)
    if not check(frame is not None, "the program comes into AT-SPI once a screen reader is on "
                 "(Qt %d.%d)" % qt):
        return
    print("in AT-SPI %.1f s after the status turned on" % (time.monotonic() - turned_on))
    roles = [role(c) for c in children(frame)]
    check(desk.pyatspi.ROLE_CHART in roles, "its window holds the chart: %s" % roles)
    chart = next(c for c in children(frame) if role(c) == desk.pyatspi.ROLE_CHART)
    check(wait_for(lambda: chart.queryTable().nColumns == 3), "the chart reads as its table")


if __name__ == "__main__":
    desk.main(checks, always_on=False, atspi_first=False)
