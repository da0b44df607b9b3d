"""Reads what xscreensaver-settings shows through the accessibility tree (AT-SPI): the hack
list holds "Tunkel", the description from tunkel.xml shows, and the Settings dialog of the
hack offers the options of tunkel.xml. Prints what it found; exits 1 on what is missing."""
import sys
import time

import pyatspi


def nodes(root):
    """Every accessible below root, with its role, name and text."""
    stack = [root]
    while stack:
        a = stack.pop()
        try:
            role, name = a.getRoleName(), a.name or ""
        except Exception:
            continue
        text = ""
        try:
            t = a.queryText()
            text = t.getText(0, t.characterCount)
        except Exception:
            pass
        yield a, role, name, text
        try:
            stack.extend(a.getChildAtIndex(i) for i in range(a.childCount))
        except Exception:
            pass


def find_app(seconds):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.time() + seconds
    while time.time() < deadline:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "xscreensaver-settings":
                return app
        time.sleep(0.5)
    return None


def wait_for(app, found, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        hit = [n for n in nodes(app) if found(n)]
        if hit:
            return hit
        time.sleep(0.5)
    return []


def main():
    missing = []
    app = find_app(30)
    if app is None:
        print("no xscreensaver-settings in the accessibility tree")
        return 1
    if not wait_for(app, lambda n: n[1] == "table cell" and n[2] == "Tunkel", 20):
        missing.append("Tunkel in the list of display modes")
    description = "Tunkel covers the desktop step by step with one of 23 fades"
    if not wait_for(app, lambda n: n[1] == "label" and n[3].startswith(description), 20):
        missing.append("the description")
    else:
        print("description: " + description + " ...")
    buttons = [n[0] for n in nodes(app) if n[1] == "push button" and n[2] == "Settings..."]
    if not buttons:
        missing.append("the Settings... button")
    else:
        buttons[0].queryAction().doAction(0)
        wanted = ["Fade: as in Tunkel's settings", "Colour: as in Tunkel's settings",
                  "Count-down: as in Tunkel's settings"]
        for w in wanted:
            if wait_for(app, lambda n, w=w: w in (n[2], n[3]), 20):
                print("option: " + w)
            else:
                missing.append("the option " + w)
        fades = [n for n in nodes(app) if n[2].startswith("21: oh, ein Auge")]
        if fades:
            print("fade choice: 21: oh, ein Auge")
        else:
            missing.append("the fade 21 in the fade choice")
    for m in missing:
        print("missing: " + m)
    return 1 if missing else 0


sys.exit(main())
