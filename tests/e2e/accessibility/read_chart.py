#!/usr/bin/python3
"""The real program read as a screen reader reads it, through AT-SPI.

Brings up a private desktop of its own: an Xvfb, a session bus and, on demand, AT-SPI's bus and
registry, all with their home, runtime and cache folders in a scratch folder, so that nothing is
shared with another run or the user's desktop and nothing stays behind. Starts the program with
Qt's accessibility on, checks the window's tree, presses Start through the button's Action
interface, reads the chart's table once three bars are in, presses Stop the same way and checks
that the bars stop, and that every new bar was told: on Qt 6.8 and later by an announcement,
before it by a notification child. Arguments: the program and the Qt version it is built with.
Exit code 77 is a skip.
"""

import ctypes
import importlib.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

if importlib.util.find_spec("pyatspi") is None:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)
pyatspi = None  # imported once the private session is this process's own
GLib = None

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


def dies_with_us(signal_number):
    """For a child: the signal when this process ends, however it ends (PR_SET_PDEATHSIG)."""
    def arrange():
        ctypes.CDLL(None).prctl(1, signal_number, 0, 0, 0)
    return arrange


def start_display(workdir, env):
    # -noreset: AT-SPI's bus launcher connects to set the bus address on the root window and
    # goes; a server that resets once its last client has gone refuses the program meanwhile.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, env=env,
        stderr=open(os.path.join(workdir, "xvfb.log"), "w"),
        preexec_fn=dies_with_us(signal.SIGTERM))  # SIGTERM: it removes its files in /tmp
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        end(server)
        sys.exit("Xvfb gave no display number")
    return server, ":" + number


def start_bus(workdir, env):
    """A session bus at a path in the scratch folder; AT-SPI's bus launcher, which it starts,
    puts its own socket in the runtime folder. Shared, they would meet other runs' buses."""
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile",
         "--address=unix:path=" + os.path.join(workdir, "bus"), "--print-address=1"],
        stdout=subprocess.PIPE, env=env, stderr=open(os.path.join(workdir, "dbus.log"), "w"),
        preexec_fn=dies_with_us(signal.SIGTERM))
    address = bus.stdout.readline().decode().strip()
    if not address:
        end(bus)
        sys.exit("dbus-daemon gave no address")
    return bus, address


def end(process, grace=10):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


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


def adopt_orphans():
    """Makes this process the parent of its descendants whose parents end (PR_SET_CHILD_SUBREAPER),
    so the AT-SPI daemons the session bus starts are ended here rather than left running."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(36, 1, 0, 0, 0)


def children_left():
    me = str(os.getpid())
    pids = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if fields[1] == me and fields[0] != "Z":
            pids.append(int(entry))
    return pids


def end_children_left():
    """The daemons end once their bus has gone; those that do not are made to."""
    deadline = time.monotonic() + 5
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in children_left():
            os.kill(pid, sig)
        while children_left() and time.monotonic() < deadline:
            time.sleep(0.05)
        deadline = time.monotonic() + 5
    while True:  # reap them all
        try:
            if os.waitpid(-1, os.WNOHANG)[0] == 0:
                break
        except ChildProcessError:
            break


def main():
    path = sys.argv[1]
    qt = tuple(int(n) for n in sys.argv[2].split(".")[:2])
    adopt_orphans()
    workdir = tempfile.mkdtemp(prefix="loomvane-atspi-")
    try:
        code = run(path, qt, workdir)
    finally:
        end_children_left()
        shutil.rmtree(workdir, ignore_errors=True)
    sys.exit(code)


def private_environment(workdir):
    env = {k: v for k, v in os.environ.items()
           if k in ("PATH", "LANG", "LD_LIBRARY_PATH", "LLVM_PROFILE_FILE")
           or k.endswith("SAN_OPTIONS")}
    for name, sub in (("HOME", "home"), ("XDG_RUNTIME_DIR", "run"), ("XDG_CACHE_HOME", "cache"),
                      ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
        env[name] = os.path.join(workdir, sub)
        os.mkdir(env[name], 0o700)
    return env


def run(path, qt, workdir):
    global program, pyatspi, GLib
    env = private_environment(workdir)
    server, display = start_display(workdir, env)
    env["DISPLAY"] = display
    bus, address = start_bus(workdir, env)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    # This process reads the tree through the same session, and through nothing of the caller's.
    os.environ.clear()
    os.environ.update(env)
    import pyatspi as imported
    from gi.repository import GLib as glib
    pyatspi, GLib = imported, glib
    program_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # libxkbcommon-x11 strndup()s atom names that are not NUL-terminated, which is sound but
    # trips strict_string_checks the moment Qt's xcb plugin connects; the later setting wins.
    if "ASAN_OPTIONS" in program_env:
        program_env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    app_log = open(os.path.join(workdir, "program.log"), "w")
    program = subprocess.Popen([path], env=program_env, stdout=app_log, stderr=subprocess.STDOUT,
                               preexec_fn=dies_with_us(signal.SIGKILL))
    try:
        run_checks(qt >= (6, 8))
    except ProgramEnded as ended:
        check(False, str(ended))
    finally:
        program.send_signal(signal.SIGTERM)
        end(program)
        end(bus)
        end(server)
    if failures:
        for name in ("program.log", "xvfb.log", "dbus.log"):
            with open(os.path.join(workdir, name)) as log:
                print("--- %s:\n%s" % (name, log.read()))
        return 1
    print("PASS")
    return 0


def give_focus(window_name, env):
    """There is no window manager: the X focus is given by hand, as a click would."""
    subprocess.run(["xdotool", "search", "--sync", "--name", "^%s$" % window_name,
                    "windowfocus", "--sync"], env=env, check=True, timeout=TIMEOUT,
                   stdout=subprocess.DEVNULL)


def is_active(node):
    return node.getState().contains(pyatspi.STATE_ACTIVE)


def heard(event):
    announcements.append(event.any_data)


def run_checks(announcing):
    pyatspi.Registry.registerEventListener(heard, "object:announcement")
    frame = wait_for(lambda: next(
        (w for w in children(find_app("loomvane")) if w.name == "Loomvane"), None), START_TIMEOUT)
    if not check(frame is not None, "the program shows a window named Loomvane in AT-SPI"):
        return
    check(role(frame) == pyatspi.ROLE_FRAME, "the window is a frame, not %s" % role_name(frame))
    # What is said of the bars is said only while the window has the focus.
    give_focus("Loomvane", os.environ)
    check(wait_for(lambda: is_active(frame)), "the window is active once it has the focus")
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
    check_read_only(chart)
    description = chart.description
    print("description: %s" % description)
    check(("the latest is %s at %s." % (rows[-1][2], rows[-1][1])) in description,
          "the description names the latest bar")
    check(("Across: bars 0 to %d" % (len(rows) - 1)) in description,
          "the description gives the bar axis range")
    check(re.search(r"Up: values 0 to \d+\. The value axis is marked every \d+, from 0 to \d+\.",
                    description), "the description gives the value axis' range and step")
    # The newest bar is said within the five seconds the announcements are paced by.
    latest = "%s, bar %s, %s" % (rows[-1][2], rows[-1][0], rows[-1][1].split()[-1])
    notices = [c for c in children(chart) if role(c) == pyatspi.ROLE_NOTIFICATION]
    if announcing:
        check(not notices, "no notification child where Qt announces: %s" % notices)
        check(wait_for(lambda: latest in announcements),
              "the latest bar was announced: %s, heard %s" % (latest, announcements))
        print("announced: %s" % announcements)
    else:
        check(notices and wait_for(lambda: notices[-1].name == latest),
              "the chart's notice tells of the latest bar: %s, not %s"
              % (latest, [n.name for n in notices]))
    check_cell_places(chart)


def check_read_only(chart):
    """A chart is read, not set: no actions (Increase, Decrease) and no value to set."""
    try:
        actions = chart.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
    except NotImplementedError:
        names = []
    check(names == [], "the chart offers no actions: %s" % names)
    interfaces = chart.get_interfaces()
    check("Value" not in interfaces, "the chart has no settable value: %s" % interfaces)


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
    # A review by places reads the numbers, and the times, in order: each lies within its bar's
    # column (the value cell is the bar), so none overlaps the next.
    for column, what in ((0, "number"), (1, "time")):
        for r, row in enumerate(rows):
            bar, cell = row[2], row[column]
            check(bar[0] <= cell[0] and cell[0] + cell[2] <= bar[0] + bar[2],
                  "row %d's %s %s lies within its bar's column %s" % (r, what, cell, bar))
        cells = [row[column] for row in rows]
        check(all(cells[r][0] + cells[r][2] <= cells[r + 1][0] for r in range(len(cells) - 1)),
              "the %ss stand apart, left to right: %s" % (what, cells))


if __name__ == "__main__":
    main()
