"""What a screen reader and a keyboard-only user get from the running program.

Run by atspi_test.sh inside a private X server and session bus, with the
program started and Qt's AT-SPI bridge on:
    atspi_client.py tree|keyboard <language> <settings folder> <qx17ctl>
Reads the accessible tree through the Atspi bindings (as Orca does) and sends
keys through XTest (xdotool). Every wait is bounded; a failure prints the tree.
"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

R = Atspi.Role
S = Atspi.StateType

# The fixed names of both pages, and patterns for the names that carry a value,
# in reading order: (role, name or pattern, states it must have).
TEXTS = {
    "EN": {
        "skins": "Skins", "hide": "Hide", "close": "Close",
        "previous": "Basic Settings page", "next": "Advanced Settings page",
        "button": r"Button {n}: .+", "mode_a": "Mode A", "mode_b": "Mode B", "default": "Default",
        "rate": r"Report rate: \d+ Hz", "stage": r"DPI stage {n}: \d+, (on|off)",
        "stage_off": r"DPI stage {n}: \d+, off",
        "stage_on": "DPI stage {n} on", "stage_colour": "DPI stage {n} colour",
        "lighting": [r"Mode: .+", r"Parameter: .+", r"Effect: .+"],
        "ok": "OK", "apply": "Apply", "cancel": "Cancel",
        "speed": r"Mouse Speed: \d+", "precision": "Enhance Pointer Precision",
        "scroll": r"Scrolling Speed: \d+", "page_scroll": "Scroll One Screen",
        "double_click": r"Double-Click Speed: \d+",
        "select_macro": "Select Macro", "new_macro": "New", "confirm": "Confirm",
        "multimedia": "Multimedia",
    },
    "RUS": {
        "skins": "Оформление", "hide": "Свернуть", "close": "Закрыть",
        "previous": "Страница основных настроек", "next": "Страница дополнительных настроек",
        "button": r"Кнопка {n}: .+", "mode_a": "Режим 1", "mode_b": "Режим 2", "default": "По умолчанию",
        "rate": r"Частота опроса: \d+ Гц", "stage": r"Уровень DPI {n}: \d+, (включён|выключен)",
        "stage_off": r"Уровень DPI {n}: \d+, выключен",
        "stage_on": "Уровень DPI {n} включён", "stage_colour": "Цвет уровня DPI {n}",
        "lighting": [r"Режим: .+", r"Параметр: .+", r"Эффект: .+"],
        "ok": "Сохранить", "apply": "Применить", "cancel": "Отмена",
        "speed": r"Скорость курсора: \d+", "precision": "Увеличенная точность установки курсора",
        "scroll": r"Скор\. прокрутки: \d+", "page_scroll": "Прокрутка на один экран",
        "double_click": r"Скор\. дв\. клика: \d+",
        "select_macro": "Выбор макроса", "new_macro": "Создать", "confirm": "Подтвердить",
        "multimedia": "Мультимедиа",
    },
}


class Failure(Exception):
    pass


def wait_for(what, test, seconds=10.0):
    """Polls test() until it returns something true; fails after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        try:
            result = test()
        except GLib.Error:
            result = None
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def refreshed(node):
    node.clear_cache()
    return node


def children(node):
    node = refreshed(node)
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def states(node):
    return refreshed(node).get_state_set()


def describe(node, depth=0, out=None):
    out = [] if out is None else out
    try:
        flags = [n for n in ("focused", "checked", "expanded", "focusable")
                 if states(node).contains(getattr(S, n.upper()))]
        out.append("%s%s %r %s" % ("  " * depth, node.get_role_name(), node.get_name(), flags))
        if depth < 3:
            for child in children(node):
                describe(child, depth + 1, out)
    except GLib.Error as error:
        out.append("%s<gone: %s>" % ("  " * depth, error))
    return out


def find_window():
    def look():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_name() != "VORTANE QX17":
                continue
            for window in children(app):
                if window.get_role() == R.FRAME and window.get_child_count() > 20:
                    return window
        return None
    return wait_for("the main window in the accessible tree", look, 30)


def named(window, pattern):
    """The child of the window whose whole name matches `pattern`."""
    rx = re.compile(pattern)
    for child in children(window):
        if rx.fullmatch(child.get_name() or ""):
            return child
    return None


def expect_controls(window, expected):
    """Every expected control is a child in this order, with its role and states."""
    kids = children(window)
    position = 0
    for role, pattern, required in expected:
        rx = re.compile(pattern)
        for index in range(position, len(kids)):
            if rx.fullmatch(kids[index].get_name() or ""):
                break
        else:
            raise Failure("no %s named /%s/ after child %d" % (role.value_nick, pattern, position))
        node = kids[index]
        if node.get_role() != role:
            raise Failure("%r is a %s, not a %s" % (node.get_name(), node.get_role_name(), role.value_nick))
        have = states(node)
        for state in required:
            if not have.contains(state):
                raise Failure("%r is not %s" % (node.get_name(), state.value_nick))
        if role in (R.PUSH_BUTTON, R.CHECK_BOX, R.RADIO_BUTTON, R.COMBO_BOX, R.LINK):
            if node.get_n_actions() < 1:
                raise Failure("%r offers no action" % node.get_name())
        position = index + 1


def basic_page_controls(t):
    expected = [
        (R.PUSH_BUTTON, t["skins"], [S.FOCUSABLE]),
        (R.PUSH_BUTTON, t["hide"], [S.FOCUSABLE]),
        (R.PUSH_BUTTON, t["close"], [S.FOCUSABLE]),
        (R.PUSH_BUTTON, t["previous"], []),
        (R.PUSH_BUTTON, t["next"], []),
    ]
    expected += [(R.COMBO_BOX, t["button"].format(n=n), [S.FOCUSABLE, S.EXPANDABLE]) for n in range(1, 8)]
    expected += [
        (R.RADIO_BUTTON, t["mode_a"], [S.CHECKED]),
        (R.RADIO_BUTTON, t["mode_b"], []),
        (R.PUSH_BUTTON, t["default"], []),
        (R.SLIDER, t["rate"], [S.FOCUSABLE]),
    ]
    for n in range(1, 5):
        expected += [
            (R.SLIDER, t["stage"].format(n=n), []),
            (R.CHECK_BOX, t["stage_on"].format(n=n), [S.CHECKED]),
            (R.PUSH_BUTTON, t["stage_colour"].format(n=n), []),
        ]
    expected += [(R.COMBO_BOX, pattern, [S.EXPANDABLE]) for pattern in t["lighting"]]
    expected += [(R.PUSH_BUTTON, t[k], []) for k in ("ok", "apply", "cancel")]
    return expected


def advanced_page_controls(t):
    return [
        (R.SLIDER, t["speed"], [S.FOCUSABLE]),
        (R.CHECK_BOX, t["precision"], []),
        (R.SLIDER, t["scroll"], []),
        (R.CHECK_BOX, t["page_scroll"], []),
        (R.SLIDER, t["double_click"], []),
        (R.PUSH_BUTTON, t["default"], []),
        (R.PUSH_BUTTON, t["new_macro"], []),
        (R.PUSH_BUTTON, t["confirm"], []),
        (R.PUSH_BUTTON, t["ok"], []),
    ]


def named_widget_somewhere(window, name):
    """A real child control (list, field) with this accessible name, anywhere below the window."""
    todo = [window]
    while todo:
        node = todo.pop()
        if node is not window and node.get_name() == name:
            return node
        todo.extend(children(node))
    return None


def do_action(node):
    if not node.do_action(0):
        raise Failure("the action of %r failed" % node.get_name())


def check_tree(window, t):
    for node in children(window):
        if not node.get_name():
            raise Failure("a %s without a name" % node.get_role_name())
    expect_controls(window, basic_page_controls(t))

    # A screen reader turns the page through the arrow's action.
    do_action(wait_for("the next-page arrow", lambda: named(window, re.escape(t["next"]))))
    wait_for("the Advanced page's controls", lambda: named(window, t["speed"]))
    expect_controls(window, advanced_page_controls(t))
    macro_list = wait_for("the macro list", lambda: named_widget_somewhere(window, t["select_macro"]))
    if macro_list.get_role() not in (R.LIST, R.LIST_BOX, R.TABLE, R.TREE):
        raise Failure("the macro list is a %s" % macro_list.get_role_name())

    do_action(named(window, re.escape(t["previous"])))
    wait_for("the Basic page again", lambda: named(window, t["button"].format(n=1)))

    # Actions change what is said: the tick box of stage 2 through its action.
    tick = re.escape(t["stage_on"].format(n=2))
    do_action(named(window, tick))
    wait_for("stage 2 unticked", lambda: not states(named(window, tick)).contains(S.CHECKED))
    wait_for("stage 2 said to be off", lambda: named(window, t["stage_off"].format(n=2)))


# --- keyboard ----------------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)


def key(name):
    xdotool("key", "--delay", "60", name)
    time.sleep(0.15)


def focused_name(window):
    for child in children(window):
        if states(child).contains(S.FOCUSED):
            return child.get_name() or ""
    return ""


def give_keyboard(window, title):
    """With no window manager, the keyboard goes to the window under the
    pointer or to the one given the input focus: both, here."""
    frame = window.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(frame.x + frame.width // 2), str(frame.y + 4))
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                         capture_output=True, text=True, timeout=10).stdout.split()
    for wid in ids:
        subprocess.run(["xdotool", "windowfocus", wid], timeout=10)
    time.sleep(0.3)


def open_list(window):
    for child in children(window):
        if child.get_role() == R.LIST and states(child).contains(S.SHOWING):
            return child
    return None


def focused_item(list_node):
    for item in children(list_node):
        if states(item).contains(S.FOCUSED):
            return item.get_name()
    return None


def top_window(window, name):
    """Another window of the program, named `name` (a dialog)."""
    for node in children(window.get_parent()):
        if node.get_name() == name and node.get_role() == R.DIALOG:
            return node
    return None


def tab_to(window, pattern, presses=60):
    rx = re.compile(pattern)
    for _ in range(presses):
        if rx.fullmatch(focused_name(window)):
            return
        key("Tab")
    raise Failure("Tab never reached /%s/ (focus on %r)" % (pattern, focused_name(window)))


def name_changes(window, pattern, before, what):
    def changed():
        node = named(window, pattern)
        return node is not None and node.get_name() != before and node.get_name()
    return wait_for(what, changed)


def show_settings(qx17ctl, folder):
    output = subprocess.run([qx17ctl, "show", "--config-dir", folder], check=True, timeout=20,
                            capture_output=True, text=True).stdout
    return output.splitlines()


def line_starting(lines, prefix):
    for line in lines:
        if line.startswith(prefix):
            return line
    raise Failure("no line %r in the settings shown" % prefix)


def first_mode_slot(lines, slot):
    start = lines.index(next(l for l in lines if l.startswith("Key configuration 1")))
    return line_starting(lines[start:], "  slot %d:" % slot)


def check_keyboard(window, t, folder, qx17ctl):
    before = show_settings(qx17ctl, folder)
    config = os.path.join(folder, "config.bin")
    stamp = os.stat(config).st_mtime_ns

    give_keyboard(window, "VORTANE QX17")

    # Button 3: open its list with Space, take the next function, Enter.
    pattern = t["button"].format(n=3)
    tab_to(window, pattern)
    old = named(window, pattern).get_name()
    key("space")
    wait_for("button 3's list open", lambda: states(named(window, pattern)).contains(S.EXPANDED))
    key("Down")
    key("Return")
    new_button = name_changes(window, pattern, old, "button 3 changed by keys")

    # Button 5 through a dialog: "Multimedia" in its list, then the
    # dialog's own list, OK, all by keys.
    pattern = t["button"].format(n=5)
    tab_to(window, pattern)
    old = named(window, pattern).get_name()
    key("space")
    function_list = wait_for("button 5's list", lambda: open_list(window))
    for _ in range(20):
        if focused_item(function_list) == t["multimedia"]:
            break
        key("Down")
    else:
        raise Failure("Down never reached %r in the function list" % t["multimedia"])
    key("Return")
    dialog = wait_for("the multimedia dialog", lambda: top_window(window, t["multimedia"]))
    give_keyboard(dialog, t["multimedia"])
    choice = re.escape(t["multimedia"]) + ": .+"
    tab_to(dialog, choice, presses=10)
    key("space")
    wait_for("the dialog's list open", lambda: states(named(dialog, choice)).contains(S.EXPANDED))
    key("Down")
    key("Return")
    wait_for("the dialog's list closed", lambda: not states(named(dialog, choice)).contains(S.EXPANDED))
    tab_to(dialog, re.escape(t["ok"]), presses=10)
    key("Return")
    new_media = name_changes(window, pattern, old, "button 5 changed through the dialog")
    give_keyboard(window, "VORTANE QX17")

    # DPI stage 1 one step up, the report rate one step down.
    pattern = t["stage"].format(n=1)
    tab_to(window, pattern)
    old = named(window, pattern).get_name()
    key("Up")
    name_changes(window, pattern, old, "DPI stage 1 changed by an arrow")

    pattern = t["rate"]
    tab_to(window, pattern)
    old = named(window, pattern).get_name()
    key("Down")
    name_changes(window, pattern, old, "the report rate changed by an arrow")

    # The lighting mode: open, the next entry, Enter.
    pattern = t["lighting"][0]
    tab_to(window, pattern)
    old = named(window, pattern).get_name()
    key("space")
    wait_for("the lighting mode list open", lambda: states(named(window, pattern)).contains(S.EXPANDED))
    key("Down")
    key("Return")
    name_changes(window, pattern, old, "the lighting mode changed by keys")

    tab_to(window, re.escape(t["apply"]))
    key("space")
    wait_for("config.bin written", lambda: os.stat(config).st_mtime_ns != stamp, 20)
    after = wait_for("the settings readable", lambda: show_settings(qx17ctl, folder))

    for prefix in ("Report rate:", "  1: level", "Lighting:"):
        if line_starting(before, prefix) == line_starting(after, prefix):
            raise Failure("config.bin still says %r" % line_starting(after, prefix))
    if first_mode_slot(before, 2) == first_mode_slot(after, 2):
        raise Failure("config.bin still says %r for button 3 (window: %r)" % (first_mode_slot(after, 2), new_button))
    if first_mode_slot(before, 4) == first_mode_slot(after, 4):
        raise Failure("config.bin still says %r for button 5 (window: %r)" % (first_mode_slot(after, 4), new_media))
    for prefix in ("  2: level", "  3: level", "  4: level"):
        if line_starting(before, prefix) != line_starting(after, prefix):
            raise Failure("a stage no key touched changed: %r" % line_starting(after, prefix))


def main():
    case, language, folder, qx17ctl = sys.argv[1:5]
    t = TEXTS[language]
    Atspi.set_timeout(3000, 15000)
    window = None
    try:
        window = find_window()
        if case == "tree":
            check_tree(window, t)
        elif case == "keyboard":
            check_keyboard(window, t, folder, qx17ctl)
        else:
            raise Failure("unknown case " + case)
    except Failure as failure:
        print("FAILED:", failure)
        if window is not None:
            print("\n".join(describe(window)))
        return 1
    print("PASSED:", case, language)
    return 0


if __name__ == "__main__":
    sys.exit(main())
