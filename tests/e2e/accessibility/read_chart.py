#!/usr/bin/python3
"""The real program read as a screen reader reads it, through AT-SPI.

Run inside its own session bus (dbus-run-session), which starts AT-SPI's bus and registry on
demand. Starts a private Xvfb and the program with Qt's accessibility on, checks the window's
tree, presses Start through the button's Action interface, reads the chart's table once three
bars are in, presses Stop the same way and checks that the bars stop, and that every new bar
was told: on Qt 6.8 and later by an announcement, before it by a notification child. Arguments:
the program and the Qt version it is built with. Exit code 77 is a skip.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)

TIMEOUT = 20.0  # seconds for anything that should happen at once
START_TIMEOUT = 60.0  # for the window to appear in AT-SPI (slow under sanitizers and load)
TICK = 1.0  # the feed adds a bar a second
STAMP = re.compile(r"^\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}$")

failures = []
program = None  # the running program, which every wait watches
announcements = []  # what the program announced, in order


class ProgramEnded(Exception):
    pass


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def wait_for(condition, timeout=TIMEOUT):
    """Polls until condition() gives something true or the timeout passes; returns the last value."""
    deadline = time.monotonic() + timeout
    while True:
        if program is not None and program.poll() is not None:
            raise ProgramEnded("the program ended with exit code %d" % program.returncode)
        # Events come through GLib's main loop.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        try:
            value = condition()
        except Exception:  # the tree can change while it is read
            value = None
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def start_display(workdir):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(workdir, "xvfb.log"), "w"))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb gave no display number")
    return server, ":" + number


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


# Roles are compared by value: at-spi2-core names them differently across releases ("push
# button" in 2.46, "button" in 2.56).
def role(node):
    return node.getRole()


def role_name(node):
    return node.getRoleName()


def press(button):
    actions = button.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if check("press" in [n.lower() for n in names], "%s offers Press: %s" % (button.name, names)):
        actions.doAction([n.lower() for n in names].index("press"))


def read_rows(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def main():
    global program
    path = sys.argv[1]
    qt = tuple(int(n) for n in sys.argv[2].split(".")[:2])
    workdir = tempfile.mkdtemp(prefix="loomvane-atspi-")
    runtime = os.path.join(workdir, "run")
    os.mkdir(runtime, 0o700)
    server, display = start_display(workdir)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("WAYLAND_DISPLAY", None)
    # libxkbcommon-x11 strndup()s atom names that are not NUL-terminated, which is sound but
    # trips strict_string_checks the moment Qt's xcb plugin connects; the later setting wins.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    app_log = open(os.path.join(workdir, "program.log"), "w")
    program = subprocess.Popen([path], env=env, stdout=app_log, stderr=subprocess.STDOUT)
    try:
        run_checks(qt >= (6, 8))
    except ProgramEnded as ended:
        check(False, str(ended))
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
        server.terminate()
        server.wait(10)
    if failures:
        print("program output: " + open(os.path.join(workdir, "program.log")).read())
        sys.exit(1)
    print("PASS")


def heard(event):
    announcements.append(event.any_data)


def run_checks(announcing):
    pyatspi.Registry.registerEventListener(heard, "object:announcement")
    frame = wait_for(lambda: next(
        (w for w in children(find_app("loomvane")) if w.name == "Loomvane"), None), START_TIMEOUT)
    if not check(frame is not None, "the program shows a window named Loomvane in AT-SPI"):
        return
    check(role(frame) == pyatspi.ROLE_FRAME, "the window is a frame, not %s" % role_name(frame))
    controls = children(frame)
    shape = [(role_name(c), c.name) for c in controls]
    print("frame children: %s" % shape)
    check([role(c) for c in controls] == [pyatspi.ROLE_LABEL, pyatspi.ROLE_CHART,
                                          pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON],
          "the frame's children are the label, the chart and two buttons: %s" % shape)
    check(all(c.parent == frame for c in controls), "each control's parent is the frame")
    chart = next((c for c in controls if role(c) == pyatspi.ROLE_CHART), None)
    buttons = {c.name: c for c in controls if role(c) == pyatspi.ROLE_PUSH_BUTTON}
    if not check(chart is not None and {"Start", "Stop"} <= set(buttons),
                 "a chart and the Start and Stop buttons are there"):
        return
    check(chart.queryTable().nRows == 0, "the chart starts with no rows")

    press(buttons["Start"])
    got = wait_for(lambda: chart.queryTable().nRows >= 3, 3 * TICK + TIMEOUT)
    check(got, "three bars arrive after Start")
    print("after three ticks: %s" % read_rows(chart))

    press(buttons["Stop"])
    # Stopped once nothing changes for longer than a tick.
    last = {"rows": None, "since": time.monotonic()}

    def settled():
        rows = read_rows(chart)
        if rows != last["rows"]:
            last["rows"], last["since"] = rows, time.monotonic()
        return time.monotonic() - last["since"] > 1.5 * TICK
    check(wait_for(settled), "the bars stop coming after Stop")

    t = chart.queryTable()
    headers = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    check(headers == ["Number", "Time", "Value"], "the column headers: %s" % headers)
    rows = read_rows(chart)
    print("stopped: %d rows, %s" % (len(rows), rows))
    check(len(rows) >= 3, "at least three rows stay")
    check([r[0] for r in rows] == [str(n) for n in range(len(rows))],
          "rows hold the running numbers from 0: %s" % [r[0] for r in rows])
    check(all(STAMP.match(r[1]) for r in rows), "every row has a date-time label")
    check(all(r[2].isdigit() and 0 <= int(r[2]) <= 999 for r in rows),
          "every row has a value from 0 to 999")
    cell = t.getAccessibleAt(len(rows) - 1, 2)
    check(role(cell) == pyatspi.ROLE_TABLE_CELL, "cells are table cells, not %s" % role_name(cell))
    value = chart.queryValue()
    check(value.currentValue == float(rows[-1][2]),
          "the chart's value %s is the latest bar's %s" % (value.currentValue, rows[-1][2]))
    description = chart.description
    print("description: %s" % description)
    check(("the latest is %s at %s." % (rows[-1][2], rows[-1][1])) in description,
          "the description names the latest bar")
    check(("Across: bars 0 to %d" % (len(rows) - 1)) in description,
          "the description gives the bar axis range")
    latest = "Bar %s: %s at %s." % (rows[-1][0], rows[-1][2], rows[-1][1])
    notices = [c for c in children(chart) if role(c) == pyatspi.ROLE_NOTIFICATION]
    if announcing:
        check(not notices, "no notification child where Qt announces: %s" % notices)
        check(wait_for(lambda: latest in announcements),
              "the latest bar was announced: %s, heard %s" % (latest, announcements))
        print("announced: %s" % announcements)
    else:
        check(notices and notices[-1].name == latest,
              "the chart's notice tells of the latest bar: %s"
              % [n.name for n in notices])
    check_cell_places(chart)


def extents(node):
    """A node's place on the screen; none at all (no Component) is an empty one."""
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return (0, 0, 0, 0)
    return (e.x, e.y, e.width, e.height)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_cell_places(chart):
    """Each cell stands where what it names is drawn, apart from the others, and each column
    header has a place of its own above the plot, so a review by places reads every part."""
    t = chart.queryTable()
    box = extents(chart)
    inside = lambda e: (box[0] <= e[0] and box[1] <= e[1] and e[0] + e[2] <= box[0] + box[2]
                        and e[1] + e[3] <= box[1] + box[3])
    headers = [extents(t.getColumnHeader(c)) for c in range(t.nColumns)]
    print("header places: %s" % headers)
    check(all(h[2] > 0 and h[3] > 0 and inside(h) for h in headers),
          "every column header has a place within the chart: %s" % headers)
    check(all(headers[c][0] + headers[c][2] <= headers[c + 1][0] for c in range(len(headers) - 1)),
          "the column headers stand side by side, left to right: %s" % headers)
    rows = [[extents(t.getAccessibleAt(r, c)) for c in range(t.nColumns)] for r in range(t.nRows)]
    print("cell places of the first three rows (number, time, value): %s" % rows[:3])
    for r, (number, time_, value) in enumerate(rows):
        check(all(e[2] > 0 and e[3] > 0 and inside(e) for e in (number, time_, value)),
              "row %d's cells have places within the chart: %s" % (r, rows[r]))
        check(not overlap(number, time_) and not overlap(number, value)
              and not overlap(time_, value), "row %d's cells stand apart: %s" % (r, rows[r]))
        check(value[1] + value[3] <= number[1] <= number[1] + number[3] <= time_[1],
              "row %d: the value above the number above the time: %s" % (r, rows[r]))
        check(all(h[1] + h[3] <= value[1] for h in headers),
              "row %d's value stands below the headers" % r)
    check(all(rows[r][2][0] + rows[r][2][2] <= rows[r + 1][2][0] for r in range(len(rows) - 1)),
          "the bars stand left to right")


if __name__ == "__main__":
    main()
