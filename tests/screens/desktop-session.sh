#!/usr/bin/env bash
# Runs a program on Qt's X platform in a virtual X display of the size
# asked for, under the openbox window manager, which frames the windows
# with title bars as desktops do:
#
#   desktop-session.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
#
# The environment is passed on (QT_SCALE_FACTOR, for one). Needs xvfb-run,
# xauth, xprop and openbox.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  [ $# -ge 2 ] || { echo "usage: desktop-session.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]" >&2; exit 2; }
  size="$1"
  shift
  exec xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inside "$@"
fi
shift

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../e2e/x11-lib.sh"
work="$(mktemp -d)"
trap 'kill "${wm_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
x11_leak_suppressions "$work/lsan.supp"
start_window_manager "$work/openbox.log" 30 || { cat "$work/openbox.log" >&2; echo "the window manager did not start" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$@"
