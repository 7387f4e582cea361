#!/usr/bin/env bash
# End-to-end smoke test of the built program in a real X display.
#
#   smoke.sh PROGRAM QUIZ_FOLDER ARTIFACT_FOLDER
#
# Starts a virtual X server (xvfb-run) with the openbox window manager and
# runs PROGRAM on a temporary copy of QUIZ_FOLDER, named by its full path as
# a file manager names it, from another working folder. Then: the window
# "Form1" appears; a click on the first topic button opens the window named
# after the first topic; closing that window brings "Form1" back; that
# window minimised and closed as a task bar closes it brings "Form1" back,
# and the first topic opens it again as a normal window; closing "Form1"
# ends the program with status 0.
#
# Windows are closed as a user closes them, with Alt+F4 through the window
# manager, which asks the program to close the window (WM_DELETE_WINDOW), so
# the program's close handlers run. `xdotool windowclose` would destroy the
# window behind the program's back instead, and without a window manager
# nothing answers Alt+F4. A key goes to a window only once it holds the
# focus (send_key in x11-lib.sh).
#
# Every wait is bounded. On failure it prints the windows it saw and the
# program's output, and saves a picture of the screen to
# ARTIFACT_FOLDER/smoke-failure.png. Needs xvfb-run, xauth, xdotool, wmctrl,
# openbox, xprop and iconv; ImageMagick's import for the failure picture.
set -euo pipefail
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/x11-lib.sh"

readonly kWaitSeconds=20

if [ $# -ne 3 ] && [ "${1:-}" != --inside ]; then
  echo "usage: smoke.sh PROGRAM QUIZ_FOLDER ARTIFACT_FOLDER" >&2
  exit 2
fi
x11_enter_display smoke 1280x1024x24 "$@"
shift

program="$(realpath "$1")"
quiz="$(realpath "$2")"
x11_open "$3"
log="$work/program.log"
x11_program_hooks

# Waits until window $1 is in the ICCCM state $2 (Normal, Iconic).
wait_for_window_state() {
  local deadline=$((SECONDS + kWaitSeconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: $2" && return 0
    sleep 0.1
  done
  fail "the window $1 is not in the state $2 after $kWaitSeconds s: $(xprop -id "$1" WM_STATE 2>&1 | tr '\n' ' ')"
}

# The task file's first line, the first topic's name, in UTF-8. The file is
# read as the program reads it: UTF-8 when it is valid UTF-8, otherwise
# Windows-1251.
first_topic() {
  local line
  line="$(head -n 1 "$1" | tr -d '\r')"
  if printf '%s' "$line" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
    printf '%s' "${line#$'\xef\xbb\xbf'}"
  else
    printf '%s' "$line" | iconv -f CP1251 -t UTF-8
  fi
}

# Where the main window draws its first topic button, relative to the top
# left corner of its client area below the menu: pictures and buttons are
# spread evenly over the topic panel, or 13 pixels apart once more than
# four topics make the panel scroll.
readonly kPanelHeight=654
readonly kRowHeight=115
readonly kButtonLeft=453
readonly kButtonDrop=30
readonly kButtonWidth=200
readonly kButtonHeight=50
readonly kClientWidth=886
readonly kClientHeight=634

first_button_centre() {
  local topics="$1" gap=13
  if [ "$topics" -le 4 ]; then
    gap=$(((kPanelHeight - (topics + 1) * kRowHeight) / (topics + 2)))
  fi
  echo "$((kButtonLeft + kButtonWidth / 2)) $((gap + kButtonDrop + kButtonHeight / 2))"
}

cp -R "$quiz/." "$work/quiz"
topic="$(first_topic "$work/quiz/1.txt")"
topic_count="$(tr -d '\r' <"$work/quiz/1.txt" | grep -c '^#$' || true)"
[ -n "$topic" ] && [ "$topic_count" -gt 0 ] || fail "no topic found in $quiz/1.txt"

step "starting $program on a copy of $quiz, from another folder"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec env -u QT_QPA_PLATFORM "$program" "$work/quiz") >"$log" 2>&1 &
program_pid=$!

main_window="$(wait_for_window Form1)"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
[ "$WIDTH" -eq "$kClientWidth" ] && [ "$HEIGHT" -gt "$kClientHeight" ] ||
  fail "the main window is ${WIDTH}x$HEIGHT, not $kClientWidth wide with a menu above $kClientHeight rows"
menu_height=$((HEIGHT - kClientHeight))
read -r x y <<<"$(first_button_centre "$topic_count")"

step "clicking the first topic button, at $x,$((menu_height + y)) in \"Form1\""
xdotool mousemove --window "$main_window" "$x" "$((menu_height + y))" click 1
quiz_window="$(wait_for_window "$topic")"
wait_until_gone Form1

step "closing \"$topic\""
close_window "$quiz_window"
wait_for_window Form1 >/dev/null
wait_until_gone "$topic"

# A window minimised and then closed from a task bar, which asks the window
# manager to close it: the next topic must not open it minimised, leaving
# no window to see.
step "minimising \"$topic\" and closing it as a task bar does"
xdotool mousemove --window "$main_window" "$x" "$((menu_height + y))" click 1
quiz_window="$(wait_for_window "$topic")"
xdotool windowminimize --sync "$quiz_window" || fail "cannot minimise \"$topic\""
wait_until_gone "$topic"
wmctrl -i -c "$quiz_window" || fail "cannot ask the window manager to close \"$topic\""
main_window="$(wait_for_window Form1)"
wait_for_window_state "$main_window" Normal

step "choosing the first topic again"
xdotool mousemove --window "$main_window" "$x" "$((menu_height + y))" click 1
quiz_window="$(wait_for_window "$topic")"
wait_for_window_state "$quiz_window" Normal
wait_until_gone Form1

step "closing \"$topic\" again"
close_window "$quiz_window"
wait_for_window Form1 >/dev/null
wait_until_gone "$topic"

step "closing \"Form1\""
close_window "$main_window"
deadline=$((SECONDS + kWaitSeconds))
while kill -0 "$program_pid" 2>/dev/null; do
  [ "$SECONDS" -le "$deadline" ] || fail "the program still runs $kWaitSeconds s after \"Form1\" was closed"
  sleep 0.1
done
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
step "passed"
