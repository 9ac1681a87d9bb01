#!/usr/bin/python3
"""The windows as a screen reader meets them: the program on a real X display
with a real D-Bus session and the AT-SPI bus, read through pyatspi. Lists the
main window's, the help window's and an error box's accessible trees and
checks that every label is a label named by its text (the summary values
described by their captions), a run's end is told by a notification, the
help text reads as one document, the plot
is a picture of the plot box alone, and an error text carries no zero-width
spaces.

The display is an Xvfb without a window manager (KIRVO_TEST_DISPLAY, started
by scripts/test); the D-Bus session is this script's own (dbus-run-session).

Usage: atspi_tree_test.py <Project2>
Exit status: 0 passed, 77 skipped (no display given, or a tool missing), else failed.
"""
import os
import shutil
import subprocess
import sys
import time

SKIP = 77
# Where the main window's client area lies without a window manager, screen pixels.
CLIENT_ORIGIN = (77, 67)
PLOT_BOX = (685, 440)
MAIN_CAPTIONS = ["Input Parameters", "No of Demes", "Deme size", "Initial Q", "Generation", "Result Summary",
                 "Generation", "Fix Demes", "Average Q", "Fst"]
VALUE_CAPTIONS = ["Generation", "Fix Demes", "Average Q", "Fst"]
ZERO_WIDTH_SPACE = "\u200b"


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what)
    if not condition:
        failures.append(what)


def wait_for(find, what, seconds=20.0):
    """find()'s first true answer, polled until seconds have passed; None then."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # objects vanish while a window opens or closes
            found = None
        if found:
            return found
        time.sleep(0.2)
    print(f"FAIL: no {what} within {seconds:.0f} s")
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def listing(node, depth=0):
    """The tree under node, one line per object: role, name, description, place."""
    try:
        place = extents(node)
    except Exception:
        place = None
    description = node.description if len(node.description) <= 70 else node.description[:67] + "..."
    print(f"{'  ' * depth}{node.getRoleName()} name={node.name!r} description={description!r} {place}")
    for child in node:
        if child is not None:
            listing(child, depth + 1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kirvo-simulation":
            return app
    return None


def frame(app, title):
    for window in app:
        if window is not None and window.name.strip() == title and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def of_role(node, role):
    return [n for n in walk(node) if n.getRoleName() == role]


def named(node, role, name):
    return next((n for n in of_role(node, role) if n.name == name), None)


def press(button):
    button.queryAction().doAction(0)


def check_main_window(main):
    labels = of_role(main, "label")
    check(len(labels) == 14, f"the main window has 14 labels ({len(labels)})")
    captions = sorted(n.name for n in labels if not n.description)
    check(captions == sorted(MAIN_CAPTIONS), f"the caption labels are named by their texts: {captions}")
    values = [n for n in labels if n.description]
    check(sorted(n.description for n in values) == sorted(VALUE_CAPTIONS),
          f"the summary values are described by their captions: {[n.description for n in values]}")
    check(all(n.name for n in values), f"after a run the summary values are named: {[n.name for n in values]}")
    unnamed = [n for n in walk(main) if n.getRoleName() == "filler" and not n.name and n.childCount == 0]
    check(not unnamed, f"no unnamed childless filler ({len(unnamed)})")
    plot = named(main, "image", "Trajectory plot")
    check(plot is not None, "the plot is a picture named Trajectory plot")
    if plot is not None:
        check(extents(plot) == CLIENT_ORIGIN + PLOT_BOX, f"the plot covers the plot box: {extents(plot)}")
        check(plot.childCount == 0, "no control lies inside the plot's object")
        check("demes" in plot.description, f"the plot describes the run: {plot.description!r}")
    run = named(main, "push button", "Run")
    check(run is not None and run.parent is not None and run.parent.name != "Trajectory plot",
          "the buttons are not the plot's children")
    said = [n for n in of_role(main, "notification") if n.getState().contains(pyatspi.STATE_SHOWING)]
    summary = dict((n.description, n.name) for n in values)
    expected = (f"Run over. Generation {summary.get('Generation')}, Fix Demes {summary.get('Fix Demes')}, "
                f"Average Q {summary.get('Average Q')}, Fst {summary.get('Fst')}.")
    check([n.name for n in said] == [expected], f"the run's end is told as a notification: {[n.name for n in said]}")


def check_help_window(app, main):
    press(named(main, "push button", "Help"))
    help_window = wait_for(lambda: frame(app, "Help"), "help window")
    if help_window is None:
        failures.append("help window")
        return
    listing(help_window)
    lines = [n for n in of_role(help_window, "label") if n.name]
    check(len(lines) == 11, f"the help window has eleven named lines ({len(lines)})")
    documents = [n for n in walk(help_window) if n.getRoleName() in ("document frame", "document text")]
    check(len(documents) == 1 and documents[0].name == "Help", "the help text is one document named Help")
    if documents:
        text = documents[0].description
        check(text.startswith("WHAT THE PROGRAM DOES:\nKIRVO was written") and "initial population sizes" in text,
              "the document reads the help text in paragraphs")
    press(named(help_window, "push button", "Close"))


def check_error_box(app, main):
    boxes = of_role(main, "text")
    demes = next((n for n in boxes if n.name == "No of Demes"), None)
    if demes is None:
        failures.append("No of Demes box")
        return
    demes.queryEditableText().setTextContents("x" * 400)
    press(named(main, "push button", "Run"))
    box = wait_for(lambda: next((w for w in app if w is not None and w.getRoleName() == "alert"), None), "error box")
    if box is None:
        failures.append("error box")
        return
    listing(box)
    texts = [n.name for n in walk(box) if "xxxx" in n.name]
    check(bool(texts), "the error text is read out")
    check(all(ZERO_WIDTH_SPACE not in t for t in texts), "the error text carries no zero-width spaces")
    check(any("x" * 400 in t for t in texts), "the long word is read whole")
    ok = next((n for n in of_role(box, "push button")), None)
    if ok is not None:
        press(ok)


def main_test(program):
    # The registry is up before the program asks for the accessibility bus.
    pyatspi.Registry.getDesktop(0)
    env = dict(os.environ, DISPLAY=os.environ["KIRVO_TEST_DISPLAY"], QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env)
    try:
        # A program that ended at start (no display, say) is not waited for.
        app = wait_for(lambda: application() or (process.poll() is not None and "ended"), "program on the AT-SPI bus")
        if app == "ended":
            print(f"FAIL: the program ended with status {process.returncode}")
            return 1
        main = app and wait_for(lambda: frame(app, "Kirvo Simulation"), "main window")
        if main is None:
            return 1
        press(named(main, "push button", "Run"))
        wait_for(lambda: "demes" in (named(main, "image", "Trajectory plot") or main).description, "run's description")
        listing(main)
        check_main_window(main)
        check_help_window(app, main)
        check_error_box(app, main)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_tree_test.py <Project2>")
    if not os.environ.get("KIRVO_TEST_DISPLAY"):
        skip("KIRVO_TEST_DISPLAY is not set")
    try:
        import pyatspi
    except ImportError:
        skip("python3-pyatspi is missing")
    if not os.environ.get("KIRVO_ATSPI_SESSION"):
        # A D-Bus session of its own: the AT-SPI bus starts inside it and ends with it.
        if shutil.which("dbus-run-session") is None:
            skip("dbus-run-session is missing")
        status = subprocess.call(["dbus-run-session", "--", sys.executable, __file__, sys.argv[1]],
                                 env=dict(os.environ, KIRVO_ATSPI_SESSION="1"))
        sys.exit(status)
    sys.exit(main_test(sys.argv[1]))
