"""Prints the accessibility tree of the running quiz-trainer, one object a
line: role|name|states, the states being those of showing, visible and
focused that the object has. Run with the system's Python, which has
pyatspi."""

import sys

import pyatspi

KEPT_STATES = {
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_VISIBLE: "visible",
    pyatspi.STATE_FOCUSED: "focused",
}


def print_tree(accessible):
    states = accessible.getState()
    kept = ",".join(name for state, name in KEPT_STATES.items() if states.contains(state))
    print(f"{accessible.getRoleName()}|{accessible.name}|{kept}")
    for child in accessible:
        if child is not None:
            print_tree(child)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    programs = [app for app in desktop if app is not None and app.name.lower() == "quiz-trainer"]
    if not programs:
        print("quiz-trainer is not on the accessibility bus", file=sys.stderr)
        return 1
    print_tree(programs[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
