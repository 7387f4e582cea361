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

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../e2e/x11-lib.sh"
suppressions="$(mktemp)"
trap 'rm -f "$suppressions"' EXIT
x11_leak_suppressions "$suppressions"

export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en
"$@"
