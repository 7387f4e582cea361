#!/usr/bin/env bash
# Runs a program as it runs on a desktop with a screen reader:
#
#   screen-reader-session.sh PROGRAM [ARGUMENTS...]
#
# PROGRAM runs on Qt's X platform in a virtual X display (xvfb-run), with a
# D-Bus session of its own in which the accessibility bus is started, and
# with Qt's AT-SPI bridge switched on. Only then does Qt send the
# accessibility events that tell a screen reader of a change. Needs
# xvfb-run, xauth, dbus-run-session, dbus-send and at-spi2-core.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a dbus-run-session -- "$0" --inside "$@"
fi
shift

# Asking for the bus's address starts it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../e2e/x11-lib.sh"
suppressions="$(mktemp)"
trap 'rm -f "$suppressions"' EXIT
x11_leak_suppressions "$suppressions"

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
