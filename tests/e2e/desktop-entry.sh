#!/usr/bin/env bash
# The desktop entry installed for one user, in a scratch XDG environment
# beside a file manager's entry, with the installed sample quiz absent.
#
#   desktop-entry.sh PROGRAM DESKTOP_ENTRY QUIZ_FOLDER SAMPLE_FOLDER ARTIFACT_FOLDER
#
# Checks that:
#   - after update-desktop-database, `xdg-mime query default inode/directory`
#     names the file manager, not this program;
#   - `gio launch` of the entry without a file opens the main window "Form1"
#     after a message box that says how to open a quiz (nothing remembered,
#     no sample);
#   - `gio launch` with a copy of QUIZ_FOLDER opens "Form1" with no message;
#   - `gio launch` without a file again opens "Form1" with no message: the
#     quiz opened last.
# PROGRAM is put on PATH as quiz-trainer. Exits 77 (skipped) when
# SAMPLE_FOLDER exists, since then the launch without a file opens it.
# Needs xvfb-run, xauth, openbox, xdotool, wmctrl, gio (libglib2.0-bin),
# xdg-mime (xdg-utils) and update-desktop-database (desktop-file-utils).
set -euo pipefail
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/x11-lib.sh"

readonly kWaitSeconds=20
readonly kFileManager=scratch-file-manager.desktop

if [ $# -ne 5 ] && [ "${1:-}" != --inside ]; then
  echo "usage: desktop-entry.sh PROGRAM DESKTOP_ENTRY QUIZ_FOLDER SAMPLE_FOLDER ARTIFACT_FOLDER" >&2
  exit 2
fi
if [ "$1" != --inside ] && [ -e "$4" ]; then
  echo "desktop-entry: skipped: the sample quiz $4 is installed on this machine"
  exit 77
fi
x11_enter_display desktop-entry 1280x1024x24 "$@"
shift

program="$(realpath "$1")"
entry="$(realpath "$2")"
quiz="$(realpath "$3")"
entry_name="$(basename "$entry")"

# The window manager reads its themes from the system's data folders, so it
# starts before they are replaced.
x11_open "$5"

x11_cleanup_more() {
  local window
  for window in $(xdotool search --name '.' 2>/dev/null); do
    wmctrl -i -c "$window" 2>/dev/null
  done
}

x11_fail_more() {
  if [ -s "$work/launch.log" ]; then
    echo "desktop-entry: output of the launches:" >&2
    sed 's/^/  /' "$work/launch.log" >&2
  fi
}

# The scratch environment: the user's data, configuration and the system's
# data folders all below $work, and no desktop named, so that xdg-mime asks
# the XDG databases themselves.
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_DIRS="$work/system/share"
export XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_DATA_DIRS/applications" "$work/bin"
chmod 700 "$work" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ln -s "$program" "$work/bin/quiz-trainer"
export PATH="$work/bin:$PATH"

step "installing $entry_name for the user beside a file manager's entry"
cp "$entry" "$XDG_DATA_HOME/applications/$entry_name"
cat >"$XDG_DATA_HOME/applications/$kFileManager" <<'END'
[Desktop Entry]
Type=Application
Name=Scratch File Manager
Exec=true %U
MimeType=inode/directory;
END
update-desktop-database "$XDG_DATA_HOME/applications" || fail "update-desktop-database failed"

default="$(xdg-mime query default inode/directory)" || fail "xdg-mime query default failed"
step "the default for inode/directory: \"$default\""
[ "$default" = "$kFileManager" ] || fail "the default for folders is \"$default\", not the file manager"
if grep -q "$entry_name" "$XDG_DATA_HOME/applications/mimeinfo.cache" 2>/dev/null; then
  fail "the entry declares a MIME type: $(grep "$entry_name" "$XDG_DATA_HOME/applications/mimeinfo.cache")"
fi

# Closes window $1 as the user does, and waits until no window is named $2.
close_and_wait() {
  close_window "$1"
  wait_until_gone "$2"
}

# launch [FILE]: `gio launch` of the installed entry, which must succeed.
launch() {
  step "gio launch $entry_name $*"
  (cd / && gio launch "$XDG_DATA_HOME/applications/$entry_name" "$@") >>"$work/launch.log" 2>&1 ||
    fail "gio launch $* failed"
}

# The message box's caption is the program's title.
readonly kBoxTitle="Quiz-trainer"

launch
box="$(wait_for_window "$kBoxTitle")"
visible Form1 && fail "the main window opened before the message was read"
close_and_wait "$box" "$kBoxTitle"
main_window="$(wait_for_window Form1)"
close_and_wait "$main_window" Form1

cp -R "$quiz/." "$work/моя викторина"
launch "$work/моя викторина"
main_window="$(wait_for_window Form1)"
visible "$kBoxTitle" && fail "the quiz named was not read"
close_and_wait "$main_window" Form1

launch
main_window="$(wait_for_window Form1)"
visible "$kBoxTitle" && fail "the quiz opened last was not opened"
grep -q "моя викторина" "$XDG_CONFIG_HOME/quiz-trainer/quiz-trainer.conf" ||
  fail "the quiz opened last is not in the user's settings"
close_and_wait "$main_window" Form1

step "passed"
