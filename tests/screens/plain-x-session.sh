#!/usr/bin/env bash
# Runs a program on Qt's X platform in a virtual X display (xvfb-run), as
# on a desktop whose language is not Russian and that offers no dialogs of
# its own:
#
#   plain-x-session.sh PROGRAM [ARGUMENTS...]
#
# Needs xvfb-run and xauth.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a "$0" --inside "$@"
fi
shift

# A program built with AddressSanitizer also reports leaks of the libraries
# that only a real display loads; those are not the program's.
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
suppressions="$(mktemp)"
trap 'rm -f "$suppressions"' EXIT
cat "$here/../lsan.supp" "$here/../e2e/x11-lsan.supp" >"$suppressions" 2>/dev/null || true
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions"

export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en
"$@"
