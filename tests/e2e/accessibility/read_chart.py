#!/usr/bin/python3
"""The real program read as a screen reader reads it, through AT-SPI (atspi_desktop.py).

Starts the program with Qt's accessibility on, checks the window's tree, presses Start through
the button's Action interface, reads the chart's table once three bars are in, presses Stop the
same way and checks that the bars stop, that the chart is read-only, that its cells stand in
reading order, and that the newest bar was told: on Qt 6.8 and later by an announcement, before
it by a notification child. Arguments: the program and the Qt version it is built with. Exit
code 77 is a skip.
"""

import os
import re
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_desktop as desk  # noqa: E402
from atspi_desktop import check, children, press, read_rows, role, role_name, wait_for  # noqa: E402

STAMP = re.compile(r"^\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}$")
announcements = []  # what the program announced, in order


def heard(event):
    announcements.append(event.any_data)


def run_checks(announcing):
    desk.pyatspi.Registry.registerEventListener(heard, "object:announcement")
    frame = desk.frame_of()
    if not check(frame is not None, "the program shows a window named Loomvane in AT-SPI"):
        return
    check(role(frame) == desk.pyatspi.ROLE_FRAME, "the window is a frame, not %s" % role_name(frame))
    # What is said of the bars is said only while the window has the focus.
    desk.give_focus("Loomvane", os.environ)
    check(wait_for(lambda: desk.is_active(frame)), "the window is active once it has the focus")
    controls = children(frame)
    shape = [(role_name(c), c.name) for c in controls]
    print("frame children: %s" % shape)
    check([role(c) for c in controls] == [desk.pyatspi.ROLE_LABEL, desk.pyatspi.ROLE_CHART,
                                          desk.pyatspi.ROLE_PUSH_BUTTON, desk.pyatspi.ROLE_PUSH_BUTTON],
          "the frame's children are the label, the chart and two buttons: %s" % shape)
    check(all(c.parent == frame for c in controls), "each control's parent is the frame")
    chart = next((c for c in controls if role(c) == desk.pyatspi.ROLE_CHART), None)
    buttons = {c.name: c for c in controls if role(c) == desk.pyatspi.ROLE_PUSH_BUTTON}
    if not check(chart is not None and {"Start", "Stop"} <= set(buttons),
                 "a chart and the Start and Stop buttons are there"):
        return
    check(chart.queryTable().nRows == 0, "the chart starts with no rows")

    press(buttons["Start"])
    got = wait_for(lambda: chart.queryTable().nRows >= 3, 3 * desk.TICK + desk.TIMEOUT)
    check(got, "three bars arrive after Start")
    print("after three ticks: %s" % read_rows(chart))

    press(buttons["Stop"])
    # Stopped once nothing changes for longer than a tick.
    last = {"rows": None, "since": time.monotonic()}

    def settled():
        rows = read_rows(chart)
        if rows != last["rows"]:
            last["rows"], last["since"] = rows, time.monotonic()
        return time.monotonic() - last["since"] > 1.5 * desk.TICK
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
    check(role(cell) == desk.pyatspi.ROLE_TABLE_CELL, "cells are table cells, not %s" % role_name(cell))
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
    notices = [c for c in children(chart) if role(c) == desk.pyatspi.ROLE_NOTIFICATION]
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
        e = node.queryComponent().getExtents(desk.pyatspi.DESKTOP_COORDS)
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
    desk.main(lambda qt, env: run_checks(qt >= (6, 8)))
