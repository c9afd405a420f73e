#!/usr/bin/python3
"""What a screen reader is told of the bars over a run of the feed (atspi_desktop.py).

With the window in the background for 20 bars: nothing is announced, while the table follows
every bar. With the window in front for 20 bars: the newest bar is announced at most once every
5 s, each text short and value first. Heard as a screen reader hears it: on Qt 6.8 and later as
announcement events, before it as the chart's notification child being shown. Arguments: the
program and the Qt version it is built with. Exit code 77 is a skip.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_desktop as desk  # noqa: E402
from atspi_desktop import check, children, press, role, wait_for  # noqa: E402

BARS = 20  # a run of the feed, in bars
INTERVAL = 5.0  # the least time between two announcements
LONGEST = 32
SAID = re.compile(r"^(\d+), bar (\d+), (\d{2}:\d{2}:\d{2})$")
heard = []  # (when, text), as they come


def on_announcement(event):
    heard.append((time.monotonic(), event.any_data))


def on_showing(event):
    source = event.source
    if event.detail1 == 1 and source is not None and role(source) == desk.pyatspi.ROLE_NOTIFICATION:
        heard.append((time.monotonic(), source.name))


def latest_number(chart):
    t = chart.queryTable()
    return int(t.getAccessibleAt(t.nRows - 1, 0).name) if t.nRows else -1


def run_of_bars(chart):
    """Waits for BARS more bars and returns what was heard meanwhile and the table's last row."""
    del heard[:]
    first = latest_number(chart)
    got = wait_for(lambda: latest_number(chart) >= first + BARS,
                   BARS * desk.TICK + desk.TIMEOUT)
    check(got, "%d bars came (from %d, now %d)" % (BARS, first, latest_number(chart)))
    return list(heard)


def checks(qt, env):
    if qt >= (6, 8):
        desk.pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
    else:
        desk.pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    frame = desk.frame_of()
    if not check(frame is not None, "the program shows its window in AT-SPI"):
        return
    chart = next((c for c in children(frame) if role(c) == desk.pyatspi.ROLE_CHART), None)
    start = next((c for c in children(frame) if c.name == "Start"), None)
    if not check(chart is not None and start is not None, "the chart and Start are there"):
        return
    # Another window has the focus (there is no window manager: it is given by hand).
    other = subprocess.Popen(["xmessage", "-name", "other", "-title", "Other", "another window"],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desk.give_focus("Other", env)
        check(wait_for(lambda: not desk.is_active(frame)), "the window is in the background")
        press(start)
        background = run_of_bars(chart)
        print("in the background, %d bars: heard %s" % (BARS, background))
        check(background == [], "nothing is announced while the window is in the background")

        desk.give_focus("Loomvane", env)
        check(wait_for(lambda: desk.is_active(frame)), "the window is active once it has the focus")
        front = run_of_bars(chart)
    finally:
        desk.end(other)
    span = front[-1][0] - front[0][0] if front else 0.0
    print("in front, %d bars: heard %d in %.1f s: %s"
          % (BARS, len(front), span, [(round(when - front[0][0], 1), text) for when, text in front]))
    # At most one per INTERVAL: over the span from the first to the last, 1 + span / INTERVAL,
    # and one more for the delivery of the first and last being late by different amounts.
    check(2 <= len(front) <= 2 + span / INTERVAL,
          "%d bars in front are announced at most once every %.0f s: %d in %.1f s"
          % (BARS, INTERVAL, len(front), span))
    texts = [text for _, text in front]
    check(all(len(t) <= LONGEST and SAID.match(t) for t in texts),
          "each announcement is short, value first: %s" % texts)
    numbers = [int(SAID.match(t).group(2)) for t in texts if SAID.match(t)]
    check(numbers == sorted(set(numbers)), "each tells of a newer bar: %s" % numbers)


if __name__ == "__main__":
    desk.main(checks)
