#!/usr/bin/env bash
# A whole quiz taken with the Orca screen reader, by keys alone, asserting on
# what Orca says.
#
#   screen-reader.sh PROGRAM PICTURE_FOLDER ARTIFACT_FOLDER
#
# Starts a virtual X server (xvfb-run) with a D-Bus session of its own, the
# accessibility bus, the openbox window manager and Orca, with a scratch
# HOME and XDG folders. Speech goes through speech-dispatcher to a generic
# output module whose synthesis command appends each utterance to a file, so
# no audio device is needed (libao writes to its null output). The program
# runs on a quiz of six topics made here, with the pictures of
# PICTURE_FOLDER (a quiz's basa/).
#
# What is heard, step by step: the main window with its first topic; Tab
# over the topics; Enter on a topic; the quiz window with its heading and question; Tab over the
# answers; «Верно» or «Неверно» with the error count once after each answer;
# the heading and question after each Return; the results window with its
# newest row; arrows in the grid; Tab to «Закрыть» and Shift+Tab back; the
# main window again; F10 and Enter on «Настройки», and the mode setting
# with «Режим:» said once. Then the
# accessibility tree is checked: every topic is in it, and nothing that
# lies outside its window is presented as visible.
#
# Every wait is bounded. On failure it prints what was heard and saves the
# speech, Orca's debug log and a picture of the screen to ARTIFACT_FOLDER.
# Needs xvfb-run, xauth, dbus-run-session, dbus-send, at-spi2-core,
# openbox, xdotool, xprop, orca (with python3-pyatspi) and
# speech-dispatcher; ImageMagick's import for the failure picture.
set -euo pipefail
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
source "$here/x11-lib.sh"

readonly kWaitSeconds=40

if [ $# -ne 3 ] && [ "${1:-}" != --inside ]; then
  echo "usage: screen-reader.sh PROGRAM PICTURE_FOLDER ARTIFACT_FOLDER" >&2
  exit 2
fi
x11_wrapper=(dbus-run-session --)
x11_enter_display screen-reader 1280x1024x24 "$@"
shift

program="$(realpath "$1")"
pictures="$(realpath "$2")"
x11_open "$3"
source "$here/orca-lib.sh"

# --- the quiz ---------------------------------------------------------------

# Six topics, so that the topic list scrolls and one row is not drawn at
# first; five items each, so that every answer button shows.
readonly kTopics=(Цвета Числа Звери Птицы Реки Горы)
quiz="$work/quiz"
mkdir -p "$quiz"
cp -R "$pictures" "$quiz/basa"
first_picture="$(cd "$quiz/basa" && ls | grep -vx -e 'x.bmp' -e 'p.bmp' -e 'уд.bmp' | head -n 1)"
{
  for topic in "${kTopics[@]}"; do
    printf '%s\n%s\n' "$topic" "$first_picture"
    for item in 1 2 3 4 5; do printf '%s %s-ответ %s\n' "$topic" "$item" "$item"; done
    printf '#\n'
  done
} >"$quiz/1.txt"

orca_open

step "starting the program"
orca_start_program "$quiz"
expect "Темы викторины frame."
# The first topic has the focus from the start.
expect "${kTopics[0]} push button."

step "Tab over the topics, Enter on the first"
press Tab
expect "${kTopics[1]} push button."
press shift+Tab
expect "${kTopics[0]} push button."
press Return
expect "Викторина: ${kTopics[0]} frame."
expect "Задание No 1 heading."
settle
question="$(heard_after "Задание No 1 heading.")"
[[ "$question" == "${kTopics[0]} "[1-5]. ]] || fail "the question after the heading was \"$question\""

step "Tab over the answers"
press Tab
expect "Ответы panel."
for position in 2 3 4 5; do
  expect_matching "ответ [1-5] push button\\." >/dev/null
  press Tab
done
expect_matching "ответ [1-5] push button\\." >/dev/null

step "the accessibility tree of the quiz window"
accessible_tree quiz
if grep -E "^label\|Ошибок за всё время: [0-9]+\|.*(showing|visible)" "$work/tree-quiz.txt"; then
  fail "the running error count, which lies below the window's edge, is presented as visible"
fi
grep -qE "^heading\|Задание № 1\|showing,visible" "$work/tree-quiz.txt" || fail "the heading is not a visible heading"

# Answers every question of the attempt by keys 1 to 5 in turn until one is
# right or the question locks; each answer must be heard once with the new
# error count. Return then brings the next question, also heard.
errors=0
for number in 1 2 3 4 5; do
  step "question $number"
  wrong_in_question=0
  for key in 1 2 3 4 5; do
    press "$key"
    # The last right answer opens the results window, which may be heard
    # before the answer is.
    verdict="$(expect_matching "(Верно|Неверно) image\\.|Итоги викторины frame\\.")"
    if [ "$verdict" = "Итоги викторины frame." ] || { [ "$verdict" = "Верно image." ] && [ "$number" -eq 5 ]; }; then
      break 2
    fi
    if [ "$verdict" = "Неверно image." ]; then
      errors=$((errors + 1))
      wrong_in_question=$((wrong_in_question + 1))
    fi
    expect "Число ошибок: $errors."
    settle
    expect_once "$verdict"
    expect_once "Число ошибок: $errors."
    # Training mode: a right answer or a second wrong one locks the question.
    if [ "$verdict" = "Верно image." ] || [ "$wrong_in_question" -eq 2 ]; then
      break
    fi
  done
  press Return
  # Return on the last question, locked, ends the attempt.
  [ "$number" -eq 5 ] && break
  expect "Задание No $((number + 1)) heading."
  settle
  question="$(heard_after "Задание No $((number + 1)) heading.")"
  [[ "$question" == "${kTopics[0]} "[1-5]. ]] || fail "the question after the heading was \"$question\""
done

step "the results window"
expect "Итоги викторины frame."
expect "${kTopics[0]}."
expect "5."
expect "$errors."
expect "Обучение."
# One attempt makes one row: the arrows go along it.
press Right
expect "Всего заданий column header 5."
press Left
expect_matching "(Задание column header )?${kTopics[0]}\\." >/dev/null
press Tab
expect "Закрыть push button."
press shift+Tab
expect "Итоги."
press Tab
expect "Закрыть push button."
press Return
expect "Темы викторины frame."

step "the mode setting"
press F10
expect_matching "Настройки.*" >/dev/null
press Return
expect "selected radio button"
settle
said="$(heard_since_mark)"
[ "$(grep -o "Режим:" <<<"$said" | wc -l)" -eq 1 ] || fail "did not hear «Режим:» once"

step "the accessibility tree of the main window"
accessible_tree main
for topic in "${kTopics[@]}"; do
  grep -qF "push button|$topic|" "$work/tree-main.txt" || fail "the topic $topic is not in the accessibility tree"
done

kill "$program_pid" 2>/dev/null || true
step "passed"
