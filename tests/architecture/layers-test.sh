#!/usr/bin/env bash
# Plants forbidden arrows in a copy of the source tree, one at a time, and
# checks that layers.sh fails on each and names the planted line; the copy
# as it is passes.
# usage: layers-test.sh SOURCE_DIR CHECKER_BINARY
set -uo pipefail
source_dir="$1"
checker="$2"
layers="$(dirname "$0")/layers.sh"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
failures=0

if ! output="$("$layers" "$copy" "$checker" 2>&1)"; then
  echo "the unchanged tree fails:"
  echo "$output"
  failures=$((failures + 1))
fi

# plant FILE LINE WHAT [NAMED]: appends LINE to FILE (made when missing) in
# the copy, expects layers.sh to fail naming NAMED (the planted line's place
# unless given), and takes the line out again.
plant() {
  local file="$1" line="$2" what="$3" named="${4:-$1:}" saved="" output status
  if [[ -f "$copy/$file" ]]; then
    saved="$(mktemp)"
    cp "$copy/$file" "$saved"
  fi
  printf '%s\n' "$line" >>"$copy/$file"
  output="$("$layers" "$copy" "$checker" 2>&1)"
  status=$?
  if [[ $status -eq 0 || "$output" != *"$named"* ]]; then
    echo "not caught: $what ($file: $line)"
    echo "$output"
    failures=$((failures + 1))
  fi
  if [[ -n "$saved" ]]; then
    mv "$saved" "$copy/$file"
  else
    rm "$copy/$file"
  fi
}

# plant_circle A LINE_A B LINE_B WHAT: B made with LINE_B, and LINE_A
# planted in A, closing a circle of includes through the piece A.
plant_circle() {
  printf '%s\n' "$4" >"$copy/$3"
  plant "$1" "$2" "$5" "${1%.*}"
  rm "$copy/$3"
}

plant screens/Unit3.cpp '#include "app/CommandLine.h"' "the windows using the program's command line"
plant screens/ItemsTableModel.cpp '#include "screens/QuizEditor.h"' "a model of the editor using the editor's window"
plant screens/ItemsTableModel.h '#include "QuizEditor.h"' "the editor's window named beside the model"
plant content/Records.cpp '  #  include "quiz/Zadanie.h"' "an indented include from content up into quiz"
plant content/Records.cpp '#include "../quiz/Zadanie.h"' "content reaching quiz by a relative path"
plant content/Records.cpp '#include <quiz/Zadanie.h>' "content reaching quiz in angle brackets"
plant quiz/Zadanie.cpp '#include <QString>' "Qt in quiz"
plant checker/TaskFileCheck.cpp '#include "screens/Unit1.h"' "the checker using a window"
plant checker/TaskFileCheck.cpp '#include "ui_Unit1.h"' "the checker using a window's form"
plant screens/QuizEditor.cpp '#include "checker/CheckReport.h"' "the editor using the checker's reports"
plant app/CommandLine.cpp '#include "screens/QuizMemory.h"' "the command line using the windows"
plant screens/FocusRing.cpp '#include "screens/Unit2.h"' "a desktop helper using a window's header"
plant_circle content/Records.cpp '#include "content/Planted.h"' \
             content/Planted.h '#include "content/Records.h"' "a header and a source file including each other"
plant_circle content/TextCodec.cpp '#include "content/Planted.h"' \
             content/Planted.h '#include "content/EncodedItems.h"' "a circle of three pieces"

exit $((failures != 0))
