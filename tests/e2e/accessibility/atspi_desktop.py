"""A private desktop on which the real program is read as a screen reader reads it, through
AT-SPI: an Xvfb, a session bus and, on demand, AT-SPI's bus and registry, all with their home,
runtime and cache folders in a scratch folder, so that nothing is shared with another run or the
user's desktop and nothing stays behind. A script hands main() its checks; main() takes the
program and the Qt version it is built with from the command line. Exit code 77 is a skip.
"""

import ctypes
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0  # seconds for anything that should happen at once
START_TIMEOUT = 60.0  # for the window to appear in AT-SPI (slow under sanitizers and load)
TICK = 1.0  # the feed adds a bar a second

pyatspi = None  # imported once the private session is this process's own
GLib = None
failures = []
program = None  # the running program, which every wait watches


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


def private_environment(workdir):
    env = {k: v for k, v in os.environ.items()
           if k in ("PATH", "LANG", "LD_LIBRARY_PATH", "LLVM_PROFILE_FILE")
           or k.endswith("SAN_OPTIONS")}
    for name, sub in (("HOME", "home"), ("XDG_RUNTIME_DIR", "run"), ("XDG_CACHE_HOME", "cache"),
                      ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
        env[name] = os.path.join(workdir, sub)
        os.mkdir(env[name], 0o700)
    return env


def import_atspi():
    """Reads the tree through this session only. Importing pyatspi reaches AT-SPI's bus, which
    the session bus then starts."""
    global pyatspi, GLib
    import pyatspi as imported
    from gi.repository import GLib as glib
    pyatspi, GLib = imported, glib


def main(checks, always_on=True, atspi_first=True):
    """Starts the program on a private desktop (with Qt's accessibility forced on, or left to
    the desktop's status) and runs checks(qt_version, environment)."""
    if importlib.util.find_spec("pyatspi") is None:
        print("SKIP: python3-pyatspi is not installed")
        sys.exit(77)
    path = sys.argv[1]
    qt = tuple(int(n) for n in sys.argv[2].split(".")[:2])
    adopt_orphans()
    workdir = tempfile.mkdtemp(prefix="loomvane-atspi-")
    try:
        code = run(path, qt, workdir, checks, always_on, atspi_first)
    finally:
        end_children_left()
        shutil.rmtree(workdir, ignore_errors=True)
    sys.exit(code)


def run(path, qt, workdir, checks, always_on, atspi_first):
    global program
    env = private_environment(workdir)
    server, display = start_display(workdir, env)
    env["DISPLAY"] = display
    bus, address = start_bus(workdir, env)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    # This process reads the tree through the same session, and through nothing of the caller's.
    os.environ.clear()
    os.environ.update(env)
    if atspi_first:
        import_atspi()
    program_env = dict(env, QT_QPA_PLATFORM="xcb")
    if always_on:
        program_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    # libxkbcommon-x11 strndup()s atom names that are not NUL-terminated, which is sound but
    # trips strict_string_checks the moment Qt's xcb plugin connects; the later setting wins.
    if "ASAN_OPTIONS" in program_env:
        program_env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    app_log = open(os.path.join(workdir, "program.log"), "w")
    program = subprocess.Popen([path], env=program_env, stdout=app_log, stderr=subprocess.STDOUT,
                               preexec_fn=dies_with_us(signal.SIGKILL))
    try:
        checks(qt, env)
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


def frame_of(name="Loomvane", timeout=START_TIMEOUT):
    """The program's window in AT-SPI, once it is there; None when it does not come."""
    return wait_for(lambda: next(
        (w for w in children(find_app("loomvane")) if w.name == name), None), timeout)
