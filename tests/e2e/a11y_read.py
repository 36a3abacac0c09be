#!/usr/bin/python3
"""Reads Vantick through AT-SPI as a screen reader (Orca) does, and checks what it hears.

Usage: a11y_read.py absent SECONDS | appears SECONDS | dump | start | center NAME | countdown

absent: Vantick stays out of the registry for SECONDS. appears: it comes within SECONDS.
start: the tree at start, then a stopwatch run by START's action, stopped again.
center: where a user clicks the object NAME (x y, screen pixels).
countdown: after a click on "count down" and 2 typed into "seconds": the mode, the focused
spin button, Up's value change on it, a value set, the spin's actions, the run to "Time is
up!" and its OK.
Environment: VANTICK_PID picks the process; WID (X window) lets the title be compared.
"""
import datetime
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# A loaded machine answers slowly; the default of 0.8 s gives spurious errors.
Atspi.set_timeout(5000, 15000)

TITLE = re.compile(r"^(\d\d:\d\d:\d\d - )?Vantick( - Countdown)?$")
# What a screen reader announces: each must say what it is.
MUST_BE_NAMED = {"push button", "radio button", "check box", "text", "spin button", "label",
                 "progress bar", "status bar", "panel"}
CLICKABLE = {"push button", "radio button", "check box", "text", "spin button"}
EXPECTED = [("push button", "START"), ("push button", "PAUSE"),
            ("radio button", "count down"), ("radio button", "count up"),
            ("check box", "hour"), ("check box", "quarter"), ("check box", "alarm"),
            ("check box", "continuous"),
            ("panel", "Time"), ("panel", "Timer"), ("panel", "Sound Signals"),
            ("spin button", "hours"), ("spin button", "minutes"), ("spin button", "seconds")]
SPIN_MAXIMUM = {"hours": 99, "minutes": 59, "seconds": 59}

failures = []


def check(ok, what):
    if not ok and what in failures:  # one missing object fails several checks
        return ok
    print(("ok:   " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
    return ok


def until(seconds, probe, step=0.2):
    """The first true result of PROBE within SECONDS, else its last."""
    end = time.monotonic() + seconds
    while True:
        result = probe()
        if result or time.monotonic() >= end:
            return result
        time.sleep(step)


def find_app():
    pid = os.environ.get("VANTICK_PID")
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.name == "Vantick" and (
                    not pid or app.get_process_id() == int(pid)):
                # Names, states and texts change without us listening to events.
                app.clearCache()
                return app
        except Exception:  # an application leaving while we look
            continue
    return None


def app_or_exit(seconds=20):
    app = until(seconds, find_app, 0.3)
    if app is None:
        print("FAIL: no application Vantick in the accessibility registry")
        sys.exit(1)
    return app


def walk(obj, depth=0):
    yield obj, depth
    if depth < 40:
        for child in obj:
            if child is not None:
                yield from walk(child, depth + 1)


def role(obj):
    return obj.getRoleName()


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def text(obj):
    try:
        return obj.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def value(obj):
    try:
        v = obj.queryValue()
        return v.currentValue, v.minimumValue, v.maximumValue
    except NotImplementedError:
        return None


def actions(obj):
    try:
        a = obj.queryAction()
        return [a.getName(i) for i in range(a.nActions)]
    except NotImplementedError:
        return []


def action_count(obj):
    try:
        return obj.queryAction().nActions
    except NotImplementedError:
        return 0


def relations(obj):
    return [(r.getRelationType().value_nick, [r.getTarget(i) for i in range(r.getNTargets())])
            for r in obj.getRelationSet()]


def describe(obj):
    parts = [role(obj), repr(obj.name)]
    if obj.description:
        parts.append(f"description={obj.description!r}")
    parts.append("[" + " ".join(sorted(states(obj))) + "]")
    t = text(obj)
    if t is not None:
        parts.append(f"text={t!r}")
    v = value(obj)
    if v is not None:
        parts.append("value=%g (%g..%g)" % v)
    for kind, targets in relations(obj):
        parts.append(kind + "->" + ",".join(f"{role(o)} {o.name!r}" for o in targets))
    if actions(obj):
        parts.append("actions=" + ",".join(actions(obj)))
    return " ".join(parts)


def dump(app, heading):
    print(f"--- {heading}: the tree as a screen reader reads it")
    for obj, depth in walk(app):
        if depth > 0:  # the application's description is the program's path
            print("  " * depth + describe(obj))
    print("---")


def every(app, role_name=None, name=None):
    return [o for o, _ in walk(app)
            if (role_name is None or role(o) == role_name) and (name is None or o.name == name)]


def one(app, role_name, name, inside=None):
    """The object ROLE_NAME NAME (inside the object INSIDE), failing with what there is instead."""
    found = every(inside or app, role_name, name)
    if len(found) == 1:
        return found[0]
    others = [f"{role(o)} {o.name!r}" for o in every(app, None, name) if role(o) != role_name]
    where = f" inside {role(inside)} {inside.name!r}" if inside else ""
    check(False, f"{len(found)} {role_name} named {name!r}{where}, not one"
          + (f" (there is: {', '.join(others)})" if others else ""))
    return None


def main_window(app):
    for child in app:
        if child is not None and TITLE.match(child.name or ""):
            return child
    return None


def press(obj, what):
    names = [n.lower() for n in actions(obj)]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            return check(obj.queryAction().doAction(names.index(wanted)),
                         f"{what}: action {wanted}")
    return check(False, f"{what}: no press or click action among {actions(obj)}")


def status_reads(app, expected, seconds):
    def reads():
        app.clearCache()
        bars = every(app, "status bar")
        return any(expected in (b.name or "") or expected in (text(b) or "") for b in bars)
    return check(until(seconds, reads), f"the status bar reads {expected!r}")


def x_title():
    wid = os.environ.get("WID")
    if not wid:
        return None
    return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                          text=True).stdout.strip()


def name_follows_title(app, what):
    def same():
        app.clearCache()
        window = main_window(app)
        return window is not None and window.name == x_title()
    ok = until(3, same)
    window = main_window(app)
    return check(ok, f"{what}: the window's name {window.name if window else None!r} "
                     f"is its title {x_title()!r}")


def timer_label(app):
    panel = one(app, "panel", "Timer")
    return one(app, "label", "Timer", panel) if panel else None


def clock_is_now(app):
    panel = one(app, "panel", "Time")
    label = one(app, "label", "Time", panel) if panel else None
    if label is None:
        return
    before = datetime.datetime.now()
    shown = text(label)
    after = datetime.datetime.now()
    slack = datetime.timedelta(seconds=2)
    t = before - slack
    near = set()
    while t <= after + slack:
        near.add(t.strftime("%H:%M:%S"))
        t += datetime.timedelta(seconds=1)
    check(shown in near, f"label Time reads the local time: {shown!r} at {before:%H:%M:%S}")


def check_window(app):
    window = main_window(app)
    if not check(window is not None, "a window named by its title (Vantick)"):
        return
    check(role(window) in ("frame", "dialog"), f"the window's role: {role(window)!r}")
    name_follows_title(app, "at start")


def check_names(app):
    unnamed = [f"{role(o)} in {role(o.parent)} {o.parent.name!r}" for o, _ in walk(app)
               if role(o) in MUST_BE_NAMED and not (o.name or "").strip()]
    check(not unnamed, f"every object a reader announces has a name; unnamed: {unnamed}")


def check_start(app):
    check_window(app)
    check_names(app)
    for role_name, name in EXPECTED:
        if one(app, role_name, name) is not None:
            print(f"ok:   {role_name} {name!r}")
    clock_is_now(app)
    label = timer_label(app)
    if label is not None:
        check(text(label) == "00:00:00.0", f"label Timer reads {text(label)!r} when stopped")
    radios = every(app, "radio button")
    checked = [r.name for r in radios if "checked" in states(r)]
    check(checked == ["count up"], f"only 'count up' is checked at start: {checked}")
    # An edit with its up-down control is one spin button, as a toolkit's spin box is.
    for name in SPIN_MAXIMUM:
        check(not every(app, "text", name), f"no text {name!r} beside the spin button")
        spin = one(app, "spin button", name)
        if spin is None:
            continue
        labels = [t for kind, targets in relations(spin) if kind == "labelled-by"
                  for t in targets]
        check(any(role(t) == "label" and t.name == name for t in labels),
              f"spin button {name!r} is labelled by label {name!r}")
        off = not {"enabled", "sensitive"} & states(spin)
        check(off, f"spin button {name!r} is disabled while counting up")
        check({"editable", "focusable"} <= states(spin) and text(spin) == "0",
              f"spin button {name!r} is an editable text reading '0': {text(spin)!r}")
        v = value(spin)
        check(v is not None and v[1:] == (0, SPIN_MAXIMUM[name]),
              f"spin button {name!r} has a value from 0 to {SPIN_MAXIMUM[name]}: {v}")
        names = [n.lower() for n in actions(spin)]
        check(names == ["increase", "decrease"],
              f"spin button {name!r} increases and decreases: {actions(spin)}")
    bars = every(app, "progress bar")
    check(len(bars) == 1 and value(bars[0]) is not None, "a progress bar with a value")
    if bars:
        # Qt's bridge gives anything with a value an Increase and a Decrease.
        check(action_count(bars[0]) == 0,
              f"the progress bar offers no action: {action_count(bars[0])} {actions(bars[0])}")
    check(len(every(app, "status bar")) == 1, "one status bar")
    status_reads(app, "Timer stopped", 3)


def run_stopwatch(app):
    start = one(app, "push button", "START")
    label = timer_label(app)
    window = main_window(app)
    first_name = window.name if window else None
    if start is None or not press(start, "START"):
        return
    status_reads(app, "Timer running", 3)
    if label is not None:
        time.sleep(0.5)
        first = text(label)
        time.sleep(1.5)
        label.clearCache()
        second = text(label)
        form = re.compile(r"^00:\d\d:\d\d\.\d$")
        check(first != second and form.match(first or "") and form.match(second or ""),
              f"label Timer advances: {first!r}, then {second!r}")
    app.clearCache()
    time.sleep(1)
    window = main_window(app)
    check(window is not None and window.name != first_name,
          f"the window's name changes with the title: {first_name!r}, then "
          f"{window.name if window else None!r}")
    name_follows_title(app, "running")
    dump(app, "running")
    app.clearCache()
    stop = one(app, "push button", "STOP")
    if stop is not None:
        press(stop, "STOP")
    status_reads(app, "Timer stopped", 3)


def center(app, name):
    for obj, _ in walk(app):
        if obj.name == name and role(obj) in CLICKABLE and "showing" in states(obj):
            e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            # A spin button's arrows are at its right end.
            across = e.width // 3 if role(obj) == "spin button" else e.width // 2
            print(e.x + across, e.y + e.height // 2)
            return
    print(f"FAIL: nothing to click named {name!r}", file=sys.stderr)
    sys.exit(1)


def says(obj, wanted):
    return wanted in (obj.name, obj.description) or any(
        wanted in (o.name, text(o)) for o in every(obj, "label"))


def alerts(app):
    app.clearCache()
    return every(app, "alert")


def values_told(act, seconds=3):
    """(role, name, focused, value) of each value change told while ACT runs."""
    told = []

    def heard(event):
        try:
            source = event.source
            told.append((role(source), source.name, "focused" in states(source),
                         source.queryValue().currentValue))
        except Exception as e:  # an object gone, or one without a value
            told.append(("?", repr(e), False, None))

    kinds = ("object:property-change:accessible-value", "object:value-changed")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)

    def stop():
        pyatspi.Registry.stop()
        return False
    # The program learns from the registry that someone listens before it is asked to act.
    GLib.timeout_add(1000, lambda: act() and False)
    GLib.timeout_add(int(seconds * 1000), stop)
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(heard, kind)
    return told


def run_countdown(app):
    def mode_is_down():
        app.clearCache()
        down = [o for o in every(app, None, "count down") if "checked" in states(o)]
        up = [o for o in every(app, None, "count up") if "checked" in states(o)]
        return bool(down) and not up
    check(until(2, mode_is_down), "a click on 'count down' checks it and unchecks 'count up'")
    for name in SPIN_MAXIMUM:
        spin = one(app, "spin button", name)
        if spin is not None:
            check({"enabled", "sensitive"} <= states(spin), f"spin button {name!r} is enabled")
    spin = one(app, "spin button", "seconds")
    if spin is not None:
        def reads(wanted):
            def probe():
                spin.clearCache()
                return text(spin) == wanted and value(spin)[0] == float(wanted)
            return until(2, probe)
        check("focused" in states(spin) and value(spin)[0] == 2,
              f"the focus is on spin button 'seconds', valued 2: {describe(spin)}")
        # Up in the focused spin button: its own value changes, and it says so.
        told = values_told(lambda: subprocess.run(["xdotool", "key", "Up"]))
        check(("spin button", "seconds", True, 3.0) in told,
              f"Up tells the focused spin button's new value 3: {told}")
        check(reads("3"), f"Up makes spin button 'seconds' 3: {text(spin)!r}")
        spin.queryValue().currentValue = 2
        check(reads("2"), f"a value of 2 set makes spin button 'seconds' 2: {text(spin)!r}")
        # From the 2: one up and one down leave the same countdown.
        for step, wanted in (("increase", "3"), ("decrease", "2")):
            names = [n.lower() for n in actions(spin)]
            index = next((i for i, n in enumerate(names) if step in n), None)
            if not check(index is not None, f"spin button 'seconds' has an action {step}"):
                break
            spin.queryAction().doAction(index)
            check(reads(wanted), f"{step} makes spin button 'seconds' {wanted}: {text(spin)!r}")
    app.clearCache()
    start = one(app, "push button", "START")
    if start is None or not press(start, "START a countdown"):
        return
    alert = until(15, lambda: next((a for a in alerts(app) if says(a, "Time is up!")), None), 0.3)
    if not check(alert is not None, "an alert says 'Time is up!' when the countdown ends"):
        dump(app, "no Time is up!")
        return
    dump(app, "Time is up!")
    ok = one(app, "push button", "OK", alert)
    if ok is None:
        return
    press(ok, "OK")
    check(until(5, lambda: not alerts(app)), "OK closes the alert")
    app.clearCache()
    check(main_window(app) is not None, "the program goes on after OK")
    status_reads(app, "Timer stopped", 3)


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "absent":
        found = until(float(argv[2]), find_app, 0.3)
        check(found is None, f"no Vantick in the registry for {argv[2]} s")
    elif command == "appears":
        return 0 if until(float(argv[2]), find_app, 0.3) is not None else 1
    elif command == "dump":
        dump(app_or_exit(), "now")
    elif command == "start":
        app = app_or_exit()
        dump(app, "at start")
        check_start(app)
        run_stopwatch(app)
    elif command == "center":
        center(app_or_exit(), argv[2])
    elif command == "countdown":
        run_countdown(app_or_exit())
    else:
        print(__doc__, file=sys.stderr)
        return 2
    if failures:
        print(f"{len(failures)} check(s) failed in {command}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
