#!/usr/bin/env bash
# Checks that the layers keep to what they may use:
#   content   the standard library only;
#   quiz      content and the standard library;
#   pictures  content, quiz and Qt Gui;
#   screens   all of the above, the checks of a task file (never the
#             checker's reports or command line), and Qt Widgets;
#   app       the program's command line: content and the standard library;
#             main.cpp: the windows too;
#   checker   content, quiz and pictures, never the windows or the
#             program's command line.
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

forbid content 'quiz/|pictures/|screens/|app/|checker/|Q[A-Za-z]' "must use the standard library only"
forbid quiz 'pictures/|screens/|app/|checker/|Q[A-Za-z]' "must use content and the standard library only"
forbid pictures 'screens/|app/|checker/' "must not use the windows"
forbid screens 'checker/(CheckReport|CheckerCommand)' "may ask the checks of a task file, not the checker's reports or command line"
forbid app/CommandLine.h 'quiz/|pictures/|screens/|checker/|Q[A-Za-z]' "must use content and the standard library only"
forbid app/CommandLine.cpp 'quiz/|pictures/|screens/|checker/|Q[A-Za-z]' "must use content and the standard library only"
forbid checker 'screens/|app/|ui_' "must not use the windows or the program's command line"

if ldd "$checker" | grep -q 'libQt6Widgets'; then
  echo "quiz-trainer-check links Qt Widgets:"
  ldd "$checker" | grep libQt6
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "layers kept"
