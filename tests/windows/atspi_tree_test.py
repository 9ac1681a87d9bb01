#!/usr/bin/python3
"""The windows as a screen reader meets them: the program on a real X display
with a real D-Bus session and the AT-SPI bus, read through pyatspi. Lists the
main window's, the help window's and an error box's accessible trees and
checks that every label is a label named by its text (the summary values
described by their captions), a run's end is told by a notification, the
help text reads as one document, the plot
is a picture of the plot box alone, and an error text carries no zero-width
spaces. The lesson windows, opened from the main window's menu with the menu
key: "Compare with Theory" reads its picture as an image described by the
run, and "Repeat Run" its box by its caption, its buttons by their texts,
its progress bar by the progress in words and its picture by the
experiment, both as they go; "Class Experiment" its box of links by its
caption, its table as a table of the links' rows, its progress bar and its
picture by the replay; "Code for These Settings" its code as an image
described as the link's QR code and its link box by its name.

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
# The lesson windows' designed places (their client areas, without a window
# manager) and their pictures' places and sizes there.
THEORY_ORIGIN = (120, 90)
THEORY_PICTURE = (8, 8, 640, 560)
REPEAT_ORIGIN = (140, 110)
REPEAT_PICTURE = (8, 56, 640, 520)
NO_RUN = "No run yet."
NO_EXPERIMENT = "No replicates run yet."
NO_REPLAY = "No links replayed yet."
CLASS_LINKS = "".join(
    f"https://class.example/kirvo/#demes=10&size=20&initial-q=0.5&generations=100&seed={seed}\n" for seed in (1, 2, 3))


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


def open_from_menu(keys):
    """Opens the main window's menu with the menu key and chooses an item with keys."""
    env = dict(os.environ, DISPLAY=os.environ["KIRVO_TEST_DISPLAY"])
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Kirvo Simulation $"],
                           env=env, capture_output=True, text=True, timeout=30).stdout.split()
    if not found:
        failures.append("main window for the menu key")
        return
    subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=env, timeout=30)
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env, timeout=30)
    subprocess.run(["xdotool", "key", "--delay", "200", "Menu"] + keys, env=env, timeout=30)


def picture_place(origin, picture):
    return (origin[0] + picture[0], origin[1] + picture[1], picture[2], picture[3])


def check_theory_window(app, main):
    # The menu's items from the bottom: Show Code for These Settings, Class
    # Experiment…, Repeat Run…, then Compare with Theory.
    open_from_menu(["Up"] * 4 + ["Return"])
    theory = wait_for(lambda: frame(app, "Compare with Theory"), "theory window")
    if theory is None:
        failures.append("theory window")
        return
    listing(theory)
    picture = named(theory, "image", "Compare with Theory")
    check(picture is not None, "the theory picture is an image named by the window")
    if picture is not None:
        check(extents(picture) == picture_place(THEORY_ORIGIN, THEORY_PICTURE),
              f"the theory picture covers its place: {extents(picture)}")
        check(picture.description not in ("", NO_RUN), f"it describes the run: {picture.description!r}")
    buttons = sorted(n.name for n in of_role(theory, "push button"))
    check(buttons == sorted(["Copy Picture", "Save Picture As…", "Close"]), f"its buttons by their texts: {buttons}")
    press(named(theory, "push button", "Close"))
    check(wait_for(lambda: frame(app, "Compare with Theory") is None, "theory window closed") is not None,
          "Close hides the theory window")


def check_repeat_window(app, main):
    open_from_menu(["Up"] * 3 + ["Return"])
    repeat = wait_for(lambda: frame(app, "Repeat Run"), "replicate window")
    if repeat is None:
        failures.append("replicate window")
        return
    listing(repeat)
    box = named(repeat, "text", "Replicates")
    check(box is not None, "the count box is named by its caption Replicates")
    buttons = sorted(n.name for n in of_role(repeat, "push button"))
    check(buttons == sorted(["Run", "Stop", "Copy Picture", "Save Picture As…", "Copy CSV", "Copy Link",
                             "Copy Command", "Close"]), f"its buttons by their texts: {buttons}")
    bars = of_role(repeat, "progress bar")
    check(len(bars) == 1 and bars[0].name == NO_EXPERIMENT, f"the progress bar says none ran: {[b.name for b in bars]}")
    picture = named(repeat, "image", "Repeat Run")
    check(picture is not None and picture.description == NO_EXPERIMENT, "the picture says none ran")
    if picture is not None:
        check(extents(picture) == picture_place(REPEAT_ORIGIN, REPEAT_PICTURE),
              f"the replicate picture covers its place: {extents(picture)}")
    if box is not None:
        box.queryEditableText().setTextContents("30")
    press(named(repeat, "push button", "Run"))
    done = wait_for(lambda: bars and bars[0].name.startswith("30 of 30 replicates") and bars[0].name, "30 replicates")
    check(bool(done), f"the progress bar tells the replicates done: {done!r}")
    check(picture is not None and picture.description not in ("", NO_EXPERIMENT),
          f"the picture describes the experiment: {picture.description if picture else None!r}")
    press(named(repeat, "push button", "Close"))


def check_class_window(app, main):
    open_from_menu(["Up", "Up", "Return"])
    window = wait_for(lambda: frame(app, "Class Experiment"), "class window")
    if window is None:
        failures.append("class window")
        return
    listing(window)
    box = named(window, "text", "Run links, one per line")
    check(box is not None, "the box of links is named by its caption")
    tables = of_role(window, "table")
    check(len(tables) == 1 and tables[0].name == "Links and their runs", f"one table, named: {[t.name for t in tables]}")
    bars = of_role(window, "progress bar")
    check(len(bars) == 1 and bars[0].name == NO_REPLAY, f"the progress bar says none replayed: {[b.name for b in bars]}")
    picture = named(window, "image", "Class Experiment")
    check(picture is not None and picture.description == NO_REPLAY, "the picture says none replayed")
    if box is not None:
        box.queryEditableText().setTextContents(CLASS_LINKS)
    press(named(window, "push button", "Replay"))
    done = wait_for(lambda: bars and bars[0].name.startswith("3 of 3 runs") and bars[0].name, "3 runs")
    check(bool(done), f"the progress bar tells the runs replayed: {done!r}")
    if tables:
        table = tables[0].queryTable()
        check(table.nRows == 3, f"the table has a row per link: {table.nRows}")
        first = table.getAccessibleAt(0, 0)
        check(first is not None and first.name == "1", f"its first cell is the first line's number: {first and first.name!r}")
        check(table.getColumnDescription(0) == "Line", f"its columns are named: {table.getColumnDescription(0)!r}")
    check(picture is not None and picture.description not in ("", NO_REPLAY),
          f"the picture describes the pool: {picture.description if picture else None!r}")
    press(named(window, "push button", "Close"))


def check_code_window(app, main):
    open_from_menu(["Up", "Return"])
    window = wait_for(lambda: frame(app, "Code for These Settings"), "code window")
    if window is None:
        failures.append("code window")
        return
    listing(window)
    picture = named(window, "image", "Code for These Settings")
    check(picture is not None and picture.description.startswith("QR code of the link ") and
          "#demes=" in picture.description and "seed=" not in picture.description,
          f"the code is an image described as the seedless link's: {picture.description if picture else None!r}")
    box = named(window, "text", "Link to these settings")
    check(box is not None, "the link box is named")
    buttons = sorted(n.name for n in of_role(window, "push button"))
    check(buttons == sorted(["Copy Link", "Close"]), f"its buttons by their texts: {buttons}")
    press(named(window, "push button", "Close"))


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
        check_theory_window(app, main)
        check_repeat_window(app, main)
        check_class_window(app, main)
        check_code_window(app, main)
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
    if shutil.which("xdotool") is None:
        skip("xdotool is missing")
    if not os.environ.get("KIRVO_ATSPI_SESSION"):
        # A D-Bus session of its own: the AT-SPI bus starts inside it and ends with it.
        if shutil.which("dbus-run-session") is None:
            skip("dbus-run-session is missing")
        status = subprocess.call(["dbus-run-session", "--", sys.executable, __file__, sys.argv[1]],
                                 env=dict(os.environ, KIRVO_ATSPI_SESSION="1"))
        sys.exit(status)
    sys.exit(main_test(sys.argv[1]))
