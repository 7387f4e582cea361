#!/usr/bin/env bash
# Checks that the layers keep to what they may use:
#   content   the standard library only;
#   quiz      content and the standard library;
#   pictures  content, quiz and Qt Gui;
#   screens   all of the above, the checks of a task file (never the
#             checker's reports or command line), and Qt Widgets;
#   app       the program's command line: content and the standard library;
#             main.cpp: the windows too;
#   classroom content, quiz and the standard library;
#   delivery  classroom and Qt Core;
#   checker   content, quiz and pictures, never the windows or the
#             program's command line.
# Inside a layer, an arrow never runs back up either: the reader's pieces
# take its types from content/TaskFile.h, not from the reader's own header,
# and of the screens only the windows, Navigation and TrainerProgram
# include a window's header.
# Qt headers are kept out of content and quiz by the build itself (those
# libraries are not linked to Qt); this checks what the build cannot.
# usage: layers.sh SOURCE_DIR CHECKER_BINARY
set -uo pipefail
source_dir="$1"
checker="$2"
failures=0

# forbid FOLDER PATTERN WHY: no file of FOLDER includes a header matching PATTERN.
forbid() {
  local found
  found="$(grep -rnE "^#include [<\"]($2)" "$source_dir/$1" 2>/dev/null)"
  if [ -n "$found" ]; then
    echo "$1 $3:"
    echo "$found"
    failures=$((failures + 1))
  fi
}

# only FOLDER PATTERN WHY FILE...: of the files of FOLDER, only the FILEs
# (names inside FOLDER) include a header matching PATTERN.
only() {
  local folder="$1" pattern="$2" why="$3" file name found=""
  shift 3
  while IFS= read -r file; do
    name="${file#"$source_dir/$folder/"}"
    if ! printf '%s\n' "$@" | grep -qxF "$name"; then
      found+="$file"$'\n'
    fi
  done < <(grep -rlE "^#include [<\"]($pattern)" "$source_dir/$folder" 2>/dev/null)
  if [ -n "$found" ]; then
    echo "$folder: $why:"
    printf '%s' "$found"
    failures=$((failures + 1))
  fi
}

forbid content 'quiz/|pictures/|screens/|app/|checker/|Q[A-Za-z]' "must use the standard library only"
forbid quiz 'pictures/|screens/|app/|checker/|Q[A-Za-z]' "must use content and the standard library only"
forbid pictures 'screens/|app/|checker/' "must not use the windows"
forbid screens 'checker/(CheckReport|CheckerCommand)' "may ask the checks of a task file, not the checker's reports or command line"
forbid app/CommandLine.h 'quiz/|pictures/|screens/|checker/|Q[A-Za-z]' "must use content and the standard library only"
forbid app/CommandLine.cpp 'quiz/|pictures/|screens/|checker/|Q[A-Za-z]' "must use content and the standard library only"
forbid checker 'screens/|app/|ui_' "must not use the windows or the program's command line"
forbid classroom 'pictures/|screens/|app/|checker/|delivery/|Q[A-Za-z]' "must use content, quiz and the standard library only"
forbid delivery 'pictures/|screens/|app/|checker/|QtWidgets|QtGui|Q(Widget|Gui|Application|Image|Pixmap|Painter)' "must use the attempts' floor and Qt Core only"
forbid content 'classroom/|delivery/' "must not use the attempts' floors above it"
forbid quiz 'classroom/|delivery/' "must not use the attempts' floors above it"
only content 'content/TaskFileReader\.h' "only the reader and what reads a quiz include the reader's header" \
  TaskFileReader.cpp TaskDocument.cpp QuizLocation.h QuizLocation.cpp
only screens 'screens/Unit[0-9]\.h' "only the windows, Navigation and TrainerProgram include a window's header" \
  Unit1.cpp Unit2.cpp Unit3.cpp Navigation.cpp TrainerProgram.h TrainerProgram.cpp

if ldd "$checker" | grep -q 'libQt6Widgets'; then
  echo "quiz-trainer-check links Qt Widgets:"
  ldd "$checker" | grep libQt6
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "layers kept"
