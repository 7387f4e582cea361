#!/usr/bin/env bash
# The quiz editor with the Orca screen reader, by keys alone, asserting on
# what Orca says.
#
#   editor-screen-reader.sh PROGRAM QUIZ_FOLDER ARTIFACT_FOLDER
#
# Runs `PROGRAM --edit` on a copy of the quiz in QUIZ_FOLDER (its 1.txt and
# basa/) in a virtual X display with a D-Bus session, openbox and Orca, its
# speech captured as orca-lib.sh describes. The expected texts come from the
# copy's task file: its first topic, that topic's picture and first rows.
#
# What is heard, step by step: the editor's title, the topic list and its
# current topic; Down and Up in the list, each topic by its name; Tab over
# the list's buttons, the topic's name with its text, the picture's name,
# «Выбрать картинку…» and the table of items with its size and current
# cell; Right, Down and Left in the table, each cell by its text and, when
# the column changes, with its column's header. Then a "-" typed into a
# question, which the editor refuses: the reason is in the status bar,
# which Orca's command for it (Orca+Enter on the keypad, twice) reads, and
# the cell keeps its text and is read again once the cell's editor closes.
#
# Every wait is bounded. On failure it prints what was heard and saves the
# speech, Orca's debug log and a picture of the screen to ARTIFACT_FOLDER.
# Needs what screen-reader.sh needs, and iconv (of the C library).
set -euo pipefail
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
source "$here/x11-lib.sh"

readonly kWaitSeconds=40

if [ $# -ne 3 ] && [ "${1:-}" != --inside ]; then
  echo "usage: editor-screen-reader.sh PROGRAM QUIZ_FOLDER ARTIFACT_FOLDER" >&2
  exit 2
fi
x11_wrapper=(dbus-run-session --)
x11_enter_display editor-screen-reader 1280x1024x24 "$@"
shift

program="$(realpath "$1")"
source_quiz="$(realpath "$2")"
x11_open "$3"
source "$here/orca-lib.sh"

# Sends key $1 twice in quick succession, as Orca's double-press commands
# want, once speech has settled and the program holds the focus.
press_twice() {
  settle
  wait_for_focus_of_process "$program_pid"
  mark="$(wc -l <"$spoken")"
  xdotool key --clearmodifiers --delay 100 "$1" "$1"
}

# --- the quiz ---------------------------------------------------------------

readonly kFolderName=Пример
quiz="$work/$kFolderName"
mkdir -p "$quiz"
cp "$source_quiz/1.txt" "$quiz/"
cp -R "$source_quiz/basa" "$quiz/"

# The task file's lines in UTF-8, without line ends: it is in Windows-1251
# unless it is valid UTF-8, which may start with a byte order mark.
task_file="$quiz/1.txt"
if iconv -f UTF-8 -t UTF-8 "$task_file" >/dev/null 2>&1; then
  mapfile -t lines < <(sed '1s/^\xEF\xBB\xBF//' "$task_file" | tr -d '\r')
else
  mapfile -t lines < <(iconv -f WINDOWS-1251 -t UTF-8 "$task_file" | tr -d '\r')
fi
# A topic is its name, its picture, its rows "question-answer" and "#".
first_topic="${lines[0]}"
first_picture="${lines[1]}"
rows=0
while [ $((rows + 2)) -lt "${#lines[@]}" ] && [ "${lines[$((rows + 2))]}" != "#" ]; do rows=$((rows + 1)); done
second_topic="${lines[$((rows + 3))]:-}"
questions=() answers=()
for row in 0 1 2; do
  line="${lines[$((row + 2))]}"
  questions+=("${line%%-*}")
  answers+=("${line#*-}")
done
[ "$rows" -ge 3 ] && [ -n "$second_topic" ] ||
  fail "the quiz in $source_quiz has no first topic of three rows or more and a second topic"

# --- the editor -------------------------------------------------------------

orca_open

step "starting the editor"
orca_start_program "$work" --edit "$quiz"
expect "Редактор викторины — $kFolderName frame."
expect "Темы."
# The current topic, as the list comes with the focus.
expect "$first_topic."

step "Down and Up in the topic list"
press Down
expect "$second_topic."
press Up
expect "$first_topic."

step "Tab from the topic list to the table"
press Tab
expect "Добавить тему push button."
press Tab
expect "Удалить тему push button."
press Tab
expect "Тему выше push button."
press Tab
expect "Тему ниже push button."
press Tab
expect "Название темы: text."
expect_containing "$first_topic"
press Tab
expect "Картинка темы: read only text."
expect_containing "$first_picture"
press Tab
expect_containing "Выбрать картинку"
press Tab
expect "Вопросы и ответы темы."
expect_matching "table with $rows rows 2 columns\\.?" >/dev/null
# The current cell, the first of the first row.
expect "${questions[0]}."

step "Right, Down and Left in the table"
press Right
expect "Ответ column header ${answers[0]}."
press Down
expect "${answers[1]}."
press Left
expect "Вопрос column header ${questions[1]}."
press Down
expect "${questions[2]}."
press Right
expect "Ответ column header ${answers[2]}."
press Left
expect "Вопрос column header ${questions[2]}."

step "a \"-\" typed into a question"
press F2
expect_containing "${questions[2]}"
press End
press minus
# Orca does not read the reason by itself; its command for the status bar
# reads it.
press_twice Insert+KP_Enter
expect_matching ".*в вопросе не может быть «-».* statusbar\\." >/dev/null
press Return
# The cell again, as the focus comes back to the table.
expect "${questions[2]}."
settle
accessible_tree after-refusal
grep -qxF "table cell|${questions[2]}|showing,visible,focused" "$work/tree-after-refusal.txt" ||
  fail "the question \"${questions[2]}\" is not the focused cell, unchanged, after the refused \"-\""

kill "$program_pid" 2>/dev/null || true
step "passed"
