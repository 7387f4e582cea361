#!/usr/bin/env bash
# A quiz made in the quiz editor by keys alone, then played in the trainer.
#
#   editor.sh PROGRAM SAMPLE_FOLDER ARTIFACT_FOLDER
#
# Starts a virtual X server (xvfb-run) with the openbox window manager and a
# scratch HOME. `PROGRAM --edit` on an empty folder opens the editor on a new
# quiz; by keys alone a topic is added (Insert in the topic list), named by
# typing over the name it is given, given a picture from outside the folder
# through «Выбрать картинку…» and the file dialog, and five items are typed
# into its table (Insert, typing, Return, Right). Ctrl+S must then write the
# folder's 1.txt in Windows-1251 with CR LF, the topic name, picture line,
# "question-answer" lines and "#", copy the picture into basa/ unchanged and
# put the quiz window's three pictures of SAMPLE_FOLDER/basa beside it, and
# nothing else; the title loses its unsaved-changes mark. Ctrl+W must close
# the editor without asking to save and end the program with status 0.
#
# Then PROGRAM on that folder: "Form1" shows the topic, Return on it opens
# the quiz window named after it, and the topic is played to the results
# window "3" by answering each question with key 1 and going on with
# Return; the results window must come after the fifth question, not before.
# Ctrl+S there saves the results through the file dialog; the file's row
# must be the topic's, with five questions. Return closes the results, and
# closing "Form1" ends the program with status 0. No other window (an error
# message, a question) may appear at any step.
#
# Every wait is bounded. On failure it prints the windows it saw and the
# program's output, and saves a picture of the screen to
# ARTIFACT_FOLDER/editor-failure.png. Needs xvfb-run, xauth, xdotool, xprop,
# openbox, setxkbmap, iconv and ImageMagick's import, which also tells when
# a window has taken a key.
set -euo pipefail
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/x11-lib.sh"

readonly kWaitSeconds=30

if [ $# -ne 3 ] && [ "${1:-}" != --inside ]; then
  echo "usage: editor.sh PROGRAM SAMPLE_FOLDER ARTIFACT_FOLDER" >&2
  exit 2
fi
x11_enter_display editor 1280x1024x24 "$@"
shift

program="$(realpath "$1")"
sample="$(realpath "$2")"
x11_open "$3"
log="$work/program.log"
x11_program_hooks

# The quiz made here: the topic name (Cyrillic, so that the encoding of the
# file shows), and its items as "question-answer".
readonly kTopic="Столицы"
readonly kItems=(France-Paris Spain-Madrid Italy-Rome Germany-Berlin Japan-Tokyo)
readonly kPicture=flags.bmp

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

quiz="$work/quiz"
editor_title="Редактор викторины — $(basename "$quiz")"
mkdir "$quiz" "$work/pictures"
cp "$sample/basa/capitals.bmp" "$work/pictures/$kPicture"

# Starts PROGRAM with the arguments given, from the home folder.
start_program() {
  (cd "$HOME" && exec "$program" "$@") >>"$log" 2>&1 &
  program_pid=$!
}

# Waits for the program to end and fails unless its status is 0.
expect_program_end() {
  local status=0 deadline=$((SECONDS + kWaitSeconds))
  while kill -0 "$program_pid" 2>/dev/null; do
    [ "$SECONDS" -le "$deadline" ] || fail "the program still runs $kWaitSeconds s after $1"
    sleep 0.1
  done
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
}

# Fails unless the visible windows are exactly those named in the arguments,
# one of each: a message box or question would be one more.
expect_only_windows() {
  local window seen expected
  seen="$(for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$window" 2>/dev/null
  done | sort | sed 's/.*/"&"/' | paste -sd ' ')"
  expected="$(printf '%s\n' "$@" | sort | sed 's/.*/"&"/' | paste -sd ' ')"
  [ "$seen" = "$expected" ] || fail "the windows shown are ${seen:-none}, not $expected"
}

# type_text WINDOW TEXT: types TEXT into window WINDOW once it holds the focus.
type_text() {
  wait_for_focus "$1"
  xdotool type --clearmodifiers --delay 20 "$2"
}

# window_shot WINDOW FILE [BAND]: a picture of window WINDOW, or of its
# part BAND (an ImageMagick geometry measured from its bottom edge), in
# FILE. Fails (status 1) when the window is not there to take, as when it
# has just been hidden.
window_shot() {
  import -window "$1" ${3:+-gravity South -crop "$3" +repage} "$2" 2>/dev/null
}

# settled_shot WINDOW FILE [BAND]: takes pictures as window_shot does until
# two taken a moment apart are the same, leaving it in FILE: the window has
# drawn what it had to draw. Returns 1 when a picture cannot be taken.
settled_shot() {
  local deadline=$((SECONDS + kWaitSeconds))
  window_shot "$1" "$2" "${3:-}" || return 1
  while :; do
    sleep 0.2
    window_shot "$1" "$work/again.ppm" "${3:-}" || return 1
    cmp -s "$2" "$work/again.ppm" && return 0
    [ "$SECONDS" -le "$deadline" ] || fail "window $1 kept changing for $kWaitSeconds s"
    mv "$work/again.ppm" "$2"
  done
}

# changed_shot WINDOW BEFORE [BAND]: true once the picture of window WINDOW
# (or of BAND) differs from the file BEFORE and has settled again.
changed_shot() {
  window_shot "$1" "$work/after.ppm" "${3:-}" && ! cmp -s "$2" "$work/after.ppm" &&
    settled_shot "$1" "$work/after.ppm" "${3:-}"
}

# The band of the editor window that lists what the checks found.
readonly kProblemsBand=0x120+0+30

# after_checks KEY: sends KEY, a change of the quiz, to the editor, then
# waits until the checks, which run a moment after each change, have listed
# what they find: the sign that the key has taken effect before the next
# one is sent. Each change made here changes the list.
after_checks() {
  local deadline=$((SECONDS + kWaitSeconds))
  settled_shot "$editor" "$work/before.ppm" "$kProblemsBand" || fail "no picture of the editor can be taken"
  send_key "$editor" "$1"
  until changed_shot "$editor" "$work/before.ppm" "$kProblemsBand"; do
    [ "$SECONDS" -le "$deadline" ] || fail "the checks listed nothing new $kWaitSeconds s after the key $1"
    sleep 0.1
  done
}

# --- the editor ---------------------------------------------------------------

step "starting the editor on the empty folder $quiz"
start_program --edit "$quiz"
editor="$(wait_for_window "$editor_title")"
expect_only_windows "$editor_title"

step "Insert in the topic list, the name typed over the one given"
# The topic list has the focus; a new topic moves it to the name, selected.
send_key "$editor" Insert
# The name is typed in a Russian keyboard layout: xdotool types a letter
# the layout lacks by changing the keyboard map for that key alone, and the
# program, reading the map a moment later, then loses or mistakes letters.
# The layout changes back only once the program has taken every key of the
# name, which the file dialog opened by keys sent after them shows.
setxkbmap -layout ru
type_text "$editor" "$kTopic"
wait_for_window "$editor_title*" >/dev/null

step "Tab to «Выбрать картинку…», the picture chosen by its path in the file dialog"
# From the name: the picture's file name, read-only, then the button.
send_key "$editor" Tab
send_key "$editor" Tab
send_key "$editor" space
dialog="$(wait_for_window Картинка)"
setxkbmap -layout us
type_text "$dialog" "$work/pictures/$kPicture"
send_key "$dialog" Return
wait_until_gone Картинка
[ -f "$quiz/basa/$kPicture" ] || fail "the picture was not copied to $quiz/basa once chosen"

step "Tab to the items, five rows typed in"
send_key "$editor" Tab
for item in "${kItems[@]}"; do
  after_checks Insert
  type_text "$editor" "${item%%-*}"
  after_checks Return
  send_key "$editor" Right
  type_text "$editor" "${item#*-}"
  after_checks Return
done
expect_only_windows "$editor_title*"

step "Ctrl+S"
send_key "$editor" ctrl+s
wait_for_window "$editor_title" >/dev/null
expect_only_windows "$editor_title"

step "the files written"
[ -f "$quiz/1.txt" ] || fail "Ctrl+S wrote no $quiz/1.txt"
printf '%s\r\n' "$kTopic" "$kPicture" "${kItems[@]}" '#' | iconv -f UTF-8 -t CP1251 >"$work/expected.txt"
if ! cmp -s "$quiz/1.txt" "$work/expected.txt"; then
  echo "editor: 1.txt as written, then as expected (Windows-1251, CR LF):" >&2
  od -c "$quiz/1.txt" | sed 's/^/  /' >&2
  od -c "$work/expected.txt" | sed 's/^/  /' >&2
  fail "1.txt does not hold the topic as typed"
fi
# The editor's lock stays beside the task file while the editor is open.
listing="$(cd "$quiz" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
expected_listing="$(printf '%s\n' ./1.txt ./1.txt.lock ./basa "./basa/$kPicture" ./basa/p.bmp ./basa/x.bmp \
  ./basa/уд.bmp | LC_ALL=C sort | tr '\n' ' ')"
[ "$listing" = "$expected_listing" ] ||
  fail "the quiz folder holds $listing, not $expected_listing"
cmp -s "$quiz/basa/$kPicture" "$work/pictures/$kPicture" || fail "basa/$kPicture is not a copy of the picture chosen"
cmp -s "$work/pictures/$kPicture" "$sample/basa/capitals.bmp" || fail "the chosen picture was changed"
for picture in уд.bmp x.bmp p.bmp; do
  cmp -s "$quiz/basa/$picture" "$sample/basa/$picture" ||
    fail "basa/$picture is not the sample's picture of the quiz window"
done

step "Ctrl+W: the editor closes without a question"
send_key "$editor" ctrl+w
deadline=$((SECONDS + kWaitSeconds))
while kill -0 "$program_pid" 2>/dev/null; do
  if visible "Редактор викторины"; then
    fail "closing the editor right after Ctrl+S asked about unsaved changes"
  fi
  [ "$SECONDS" -le "$deadline" ] || fail "the program still runs $kWaitSeconds s after Ctrl+W"
  sleep 0.1
done
expect_program_end "Ctrl+W in the editor"
[ ! -e "$quiz/1.txt.lock" ] || fail "the editor's lock $quiz/1.txt.lock stays after the editor closed"

# --- the trainer ----------------------------------------------------------------

# play_key WINDOW KEY: sends KEY to the quiz window WINDOW, settled first,
# then waits until the results window "3" has appeared, setting outcome to
# "results", or the window has drawn something else and settled, setting
# outcome to "changed". The program takes keys in the order sent, but this
# tells whether the next key would go to the results window instead.
play_key() {
  local deadline=$((SECONDS + kWaitSeconds))
  settled_shot "$1" "$work/before.ppm" || fail "no picture of the quiz window can be taken"
  send_key "$1" "$2"
  until visible 3; do
    if changed_shot "$1" "$work/before.ppm"; then
      outcome=changed
      return 0
    fi
    [ "$SECONDS" -le "$deadline" ] || fail "the quiz window showed no change $kWaitSeconds s after the key $2"
    sleep 0.1
  done
  outcome=results
}

step "starting the trainer on $quiz"
start_program "$quiz"
main_window="$(wait_for_window Form1)"
expect_only_windows Form1

step "Return on the topic, which has the focus"
send_key "$main_window" Return
quiz_window="$(wait_for_window "$kTopic")"
wait_until_gone Form1
expect_only_windows "$kTopic"

finished_after=""
for question in 1 2 3 4 5; do
  step "question $question: key 1, then Return"
  for key in 1 Return; do
    play_key "$quiz_window" "$key"
    if [ "$outcome" = results ]; then
      finished_after="$question"
      break 2
    fi
  done
done
[ -n "$finished_after" ] || fail "no results window after five questions answered and Return"
[ "$finished_after" -eq 5 ] || fail "the results window came after question $finished_after, not after the fifth"
results="$(wait_for_window 3)"
wait_until_gone "$kTopic"
expect_only_windows 3

step "Ctrl+S in the results window, the results saved through the file dialog"
send_key "$results" ctrl+s
dialog="$(wait_for_window "Сохранить итоги")"
send_key "$dialog" ctrl+a
type_text "$dialog" "$work/results.csv"
send_key "$dialog" Return
wait_until_gone "Сохранить итоги"
deadline=$((SECONDS + kWaitSeconds))
until [ -s "$work/results.csv" ]; do
  [ "$SECONDS" -le "$deadline" ] || fail "no results file $work/results.csv after the save dialog"
  sleep 0.1
done
expect_only_windows 3
rows="$(tail -n +2 "$work/results.csv" | tr -d '\r')"
[ "$(printf '%s\n' "$rows" | wc -l)" -eq 1 ] && [[ "$rows" == "$kTopic,5,"[0-5],*,$(basename "$quiz") ]] ||
  fail "the results are not one attempt at \"$kTopic\" of five questions: $(tr -d '\r' <"$work/results.csv")"

step "Return closes the results, Alt+F4 closes \"Form1\""
send_key "$results" Return
main_window="$(wait_for_window Form1)"
wait_until_gone 3
expect_only_windows Form1
close_window "$main_window"
expect_program_end "\"Form1\" was closed"
step "passed"
