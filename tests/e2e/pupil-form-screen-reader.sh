#!/usr/bin/env bash
# The pupil's form of a quiz with a results folder, with the Orca screen
# reader, by keys alone, asserting on what Orca says.
#
#   pupil-form-screen-reader.sh PROGRAM QUIZ_FOLDER ARTIFACT_FOLDER
#
# Runs PROGRAM on a copy of the quiz in QUIZ_FOLDER (its 1.txt and basa/)
# with a results folder «итоги» beside it, in a virtual X display with a
# D-Bus session, openbox and Orca, its speech captured as orca-lib.sh
# describes. Enter on the first topic brings the form: Orca reads its title
# and the field that has the focus, «Класс» after a name offered from the
# login, or «Фамилия и имя»; Shift+Tab and Tab go between the two fields,
# each read by its name; Enter takes the form and the quiz window's first
# question is read. The attempt is then abandoned (Alt+F4) and must be in
# the results folder with the class typed.
#
# Every wait is bounded. On failure it prints what was heard and saves the
# speech, Orca's debug log and a picture of the screen to ARTIFACT_FOLDER.
set -euo pipefail
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
source "$here/x11-lib.sh"

readonly kWaitSeconds=40

if [ $# -ne 3 ] && [ "${1:-}" != --inside ]; then
  echo "usage: pupil-form-screen-reader.sh PROGRAM QUIZ_FOLDER ARTIFACT_FOLDER" >&2
  exit 2
fi
x11_wrapper=(dbus-run-session --)
x11_enter_display pupil-form-screen-reader 1280x1024x24 "$@"
shift

program="$(realpath "$1")"
source_quiz="$(realpath "$2")"
x11_open "$3"
source "$here/orca-lib.sh"

quiz="$work/география"
mkdir -p "$quiz/итоги"
cp "$source_quiz/1.txt" "$quiz/"
cp -R "$source_quiz/basa" "$quiz/"
topic="$(head -n 1 "$quiz/1.txt" | iconv -f cp1251 -t utf-8 | tr -d '\r')"

orca_open
orca_start_program "$quiz"
wait_for_window Form1 >/dev/null

step "Enter on the first topic: the pupil's form"
press Return
wait_for_window "Кто проходит викторину" >/dev/null
expect_containing "Кто проходит викторину"
offered="$(getent passwd "$(id -un)" | cut -d: -f5 | cut -d, -f1)"
if [ -n "$offered" ]; then
  expect_containing "Класс"
  step "Shift+Tab: the name offered"
  press shift+Tab
  expect_containing "Фамилия и имя"
  expect_containing "$offered"
  press Tab
  expect_containing "Класс"
else
  expect_containing "Фамилия и имя"
  xdotool type --delay 50 "Ivanov"
  press Tab
  expect_containing "Класс"
fi

step "the class typed, Enter: the quiz window reads its first question"
xdotool type --delay 50 "7B"
press Return
wait_for_window "$topic" >/dev/null
expect "Задание No 1 heading."

step "the attempt abandoned reaches the results folder"
close_window "$(wait_for_window "$topic")"
wait_for_window Form1 >/dev/null
deadline=$((SECONDS + kWaitSeconds))
until grep -qx "класс	7B" "$quiz/итоги"/*.txt 2>/dev/null; do
  [ "$SECONDS" -le "$deadline" ] || fail "no attempt of class 7B reached the results folder"
  sleep 0.2
done
grep -qx "завершена	нет" "$quiz/итоги"/*.txt || fail "the attempt is not marked abandoned"
step "passed"
