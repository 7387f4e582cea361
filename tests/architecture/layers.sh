#!/usr/bin/env bash
# Checks that the layers keep to what they may use. Every #include of the
# layers' sources (however it is indented or spaced, "…" or <…>, and
# relative to the including file or to the source folder) is resolved to
# the file it names, and then:
#   1. it must point at a floor the including file's floor may use (the
#      table `floors` below), and at no file a rule of `refused` names;
#   2. a floor without Qt includes no Qt header;
#   3. inside a floor, a few headers are included only by the files that
#      `only` names (an arrow never runs back up inside a layer);
#   4. no two pieces include each other, directly or round a circle (a
#      piece is a header with its source file: X.h and X.cpp are one);
# and the checker links no Qt Widgets.
# Qt headers are kept out of content and quiz by the build itself too
# (those libraries are not linked to Qt); this checks what the build cannot.
# usage: layers.sh SOURCE_DIR CHECKER_BINARY (empty: its links not checked)
set -uo pipefail
source_dir="${1%/}"
checker="$2"
failures=0

# The floors, lowest first: a folder or a single file of the source tree,
# whether it may include Qt headers, and the floors and files below it that
# it may include besides its own. A file belongs to the longest entry that
# holds it, so a folder inside a floor (screens/editor) may be a floor of
# its own, and a single file may keep to less than its folder.
#   floor                Qt   may include
floors=(
  "content              no   "
  "quiz                 no   content"
  "pictures             yes  content quiz"
  "exchange             yes  content quiz"
  "classroom            no   content quiz"
  "delivery             yes  content quiz classroom"
  "checker              yes  content quiz pictures"
  "screens              yes  content quiz pictures checker exchange classroom delivery"
  "app                  yes  content quiz pictures checker screens exchange classroom delivery"
  "app/CommandLine.h    no   content"
  "app/CommandLine.cpp  no   content app/CommandLine.h"
)

# Files a floor may not include although their floor is allowed to it:
#   including floor      refused files (extended regular expression on the path)
refused=(
  "screens              checker/(CheckReport|CheckerCommand)\\.h"
  "checker              (.*/)?ui_[^/]*\\.h"
)

# Headers only a few files of their floor include, by file name wherever
# inside the floor it lies:
# header (a regular expression on its path, without "|") | what it says | the files that may include it
only=(
  "content/TaskFileReader\\.h|only the reader and what reads a quiz include the reader's header|TaskFileReader.cpp TaskDocument.cpp QuizLocation.h QuizLocation.cpp"
  "screens/(.*/)?Unit[0-9]\\.h|only the windows, Navigation and TrainerProgram include a window's header|Unit1.cpp Unit2.cpp Unit3.cpp Navigation.cpp TrainerProgram.h TrainerProgram.cpp"
  "screens/(.*/)?QuizEditor\\.h|only the editor's window and TrainerProgram include the editor's header|QuizEditor.cpp TrainerProgram.h TrainerProgram.cpp"
)

report() {
  echo "$1"
  failures=$((failures + 1))
}

floor_names=() floor_qt=() floor_allowed=()
for entry in "${floors[@]}"; do
  read -r name q may <<<"$entry"
  floor_names+=("$name") floor_qt+=("$q") floor_allowed+=("$may")
done

# find_floor PATH: sets `floor` to the entry of `floors` that holds PATH
# (relative to the source folder), and `qt` and `allowed` to that entry's;
# `floor` is empty when no floor holds PATH.
find_floor() {
  local path="$1" i name
  floor="" qt="" allowed=""
  for i in "${!floor_names[@]}"; do
    name="${floor_names[$i]}"
    if [[ "$path" == "$name" || "$path" == "$name/"* ]] && ((${#name} > ${#floor})); then
      floor="$name" qt="${floor_qt[$i]}" allowed="${floor_allowed[$i]}"
    fi
  done
}

# Sets `normal` to PATH with its "." and ".." parts taken out.
normalise() {
  local part out=()
  local IFS=/
  for part in $1; do
    case "$part" in
      "" | .) ;;
      ..) ((${#out[@]})) && unset 'out[${#out[@]}-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  normal="${out[*]}"
}

# Sets `target` to the file of the tree an include names, relative to the
# source folder: beside the including file first, then from the source
# folder; a header made from a form (ui_X.h) lies where the form X.ui is; a
# name that is in no file but starts with a floor's folder is taken as that
# floor's. Empty for a header from outside the tree.
resolve() {
  local from_dir="$1" name="$2" candidate form
  target=""
  for candidate in "$from_dir/$name" "$name"; do
    normalise "$candidate"
    if [[ -f "$source_dir/$normal" ]]; then
      target="$normal"
      return
    fi
  done
  if [[ "$name" == ui_*.h || "$name" == */ui_*.h ]]; then
    form="${name##*ui_}"
    form="${form%.h}"
    if [[ -n "${forms[$form]:-}" ]]; then
      target="${forms[$form]}/ui_$form.h"
      return
    fi
  fi
  normalise "$name"
  find_floor "$normal"
  [[ -n "$floor" ]] && target="$normal"
}

folders=()
for name in "${floor_names[@]}"; do
  [[ -d "$source_dir/$name" ]] && folders+=("$name")
done
refusing_floors=() refused_patterns=()
for rule in "${refused[@]}"; do
  read -r name pattern <<<"$rule"
  refusing_floors+=("$name") refused_patterns+=("$pattern")
done
only_headers=() only_whys=() only_includers=()
for rule in "${only[@]}"; do
  IFS='|' read -r header why includers <<<"$rule"
  only_headers+=("$header") only_whys+=("$why") only_includers+=("$includers")
done
declare -A forms  # a form's name: its folder
while IFS= read -r form; do
  name="${form##*/}"
  forms["${name%.ui}"]="${form%/*}"
done < <(cd "$source_dir" && find "${folders[@]}" -name '*.ui')

edges=""  # "from-piece to-piece" lines, for the circle check
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest#*:}"
  [[ "$line" =~ $include_line ]] || continue
  name="${BASH_REMATCH[2]}"
  where="$file:${rest%%:*}: $line"
  find_floor "$file"
  from_floor="$floor" from_qt="$qt" from_allowed="$allowed"
  dir="."
  [[ "$file" == */* ]] && dir="${file%/*}"
  resolve "$dir" "$name"
  if [[ -z "$target" ]]; then
    if [[ "$from_qt" == no && "$name" =~ ^Q[A-Za-z]|^qt|^q[a-z]+\.h$ ]]; then
      report "$from_floor must not use Qt: $where"
    fi
    continue
  fi
  find_floor "$target"
  to_floor="$floor"
  if [[ "$to_floor" != "$from_floor" ]]; then
    ok=no
    for may in $from_allowed; do
      if [[ "$to_floor" == "$may" || "$to_floor" == "$may/"* || "$target" == "$may" ]]; then
        ok=yes
      fi
    done
    # A floor may use the floors inside it (screens those in
    # screens/editor); the floor round it only when its entry says so.
    [[ "$to_floor" == "$from_floor/"* ]] && ok=yes
    [[ "$ok" == yes ]] || report "$from_floor must not include ${to_floor:-$target}: $where"
  fi
  for i in "${!refusing_floors[@]}"; do
    refusing="${refusing_floors[$i]}"
    if [[ ("$from_floor" == "$refusing" || "$from_floor" == "$refusing/"*) &&
          "$target" =~ ^(${refused_patterns[$i]})$ ]]; then
      report "$from_floor must not include $target: $where"
    fi
  done
  for i in "${!only_headers[@]}"; do
    if [[ "$target" =~ ^(${only_headers[$i]})$ && "$to_floor" == "$from_floor" &&
          " ${only_includers[$i]} " != *" ${file##*/} "* ]]; then
      report "${only_whys[$i]}: $where"
    fi
  done
  edges+="${file%.*} ${target%.*}"$'\n'
done < <(cd "$source_dir" && find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
           sort -z | xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include' /dev/null)

# tsort names the pieces of each circle it finds on its error output.
circles="$(printf '%s' "$edges" | tsort 2>&1 >/dev/null)"
if [[ -n "$circles" ]]; then
  report "pieces include each other:"$'\n'"$(printf '%s\n' "$circles" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop')"
fi

if [[ -n "$checker" ]] && ldd "$checker" | grep -q 'libQt6Widgets'; then
  report "quiz-trainer-check links Qt Widgets:"$'\n'"$(ldd "$checker" | grep libQt6)"
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "layers kept"
