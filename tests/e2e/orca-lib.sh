# Shared by the tests that run the program with the Orca screen reader and
# assert on what it says; source it after x11-lib.sh, once x11_open has run.
#
#   orca_open                    # scratch HOME, speech capture, Orca
#   orca_start_program FOLDER ARGS...
#   press KEY; expect "Text."    # what is heard after each key
#
# Speech goes through speech-dispatcher to a generic output module whose
# synthesis command appends each utterance to $spoken, one a line, so no
# audio device is needed (libao writes to its null output). On failure the
# speech heard since the last key is printed, and the speech, Orca's debug
# log and the program's output are kept in the artifact folder.

orca_lib_folder="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
spoken="$work/spoken.txt"
: >"$spoken"
pids=()
program_pid=""
# The number of utterances heard before the last key.
mark=0

x11_cleanup_more() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  # Orca started speech-dispatcher, which would outlive the test: every one
  # serving this test's socket is ended, whether its pid file names it or
  # not.
  local pidfile
  for pidfile in "$work"/runtime/speech-dispatcher/pid/*.pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
  done
  for pid in $(pgrep -f -- "--socket-path $work/runtime/speech-dispatcher/"); do
    kill "$pid" 2>/dev/null
  done
}

x11_fail_more() {
  echo "$x11_name: heard since the last step (utterance $((mark + 1)) of $(wc -l <"$spoken") on):" >&2
  tail -n +"$((mark + 1))" "$spoken" | sed 's/^/  /' >&2
  cp "$spoken" "$x11_artifacts/$x11_name-spoken.txt" 2>/dev/null
  cp "$work/orca-debug.txt" "$x11_artifacts/$x11_name-orca-debug.txt" 2>/dev/null
  [ -s "$work/program.log" ] && sed "s/^/  program: /" "$work/program.log" >&2
}

# Sets up a scratch HOME and XDG folders with speech captured to $spoken,
# checks that the accessibility bus answers, and starts Orca.
orca_open() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  echo "default_driver=null" >"$HOME/.libao"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "libao"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule "capture"
DefaultLanguage "ru"
LogDir "$work"
EOF
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/capture.conf" <<EOF
GenericExecuteSynth "echo \'\$DATA\' >> '$spoken'"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
EOF

  step "starting the accessibility bus and Orca on display $DISPLAY"
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  orca --replace --debug-file="$work/orca-debug.txt" >"$work/orca.log" 2>&1 &
  pids+=($!)
  expect "Screen reader on."
}

# orca_start_program FOLDER ARGS...
# Starts $program with ARGS in FOLDER, its accessibility on whatever the
# desktop says, its output in $work/program.log; sets program_pid.
orca_start_program() {
  local folder="$1"
  shift
  (cd "$folder" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" "$@") \
    >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# --- what was heard ---------------------------------------------------------

heard_since_mark() { tail -n +"$((mark + 1))" "$spoken"; }

# wait_to_hear GREP_OPTION PATTERN FAILURE
# Waits until an utterance since the last key matches PATTERN (grep -F or
# -E as GREP_OPTION says), and prints the first that does.
wait_to_hear() {
  local deadline=$((SECONDS + kWaitSeconds))
  until grep -qx "$1" -- "$2" <(heard_since_mark); do
    [ "$SECONDS" -le "$deadline" ] || fail "$3"
    sleep 0.1
  done
  grep -m 1 -x "$1" -- "$2" <(heard_since_mark)
}

# Waits until an utterance since the last key is exactly $1.
expect() { wait_to_hear -F "$1" "did not hear \"$1\"" >/dev/null; }

# Waits until an utterance since the last key matches the extended regular
# expression $1, and prints the first that does.
expect_matching() { wait_to_hear -E "$1" "heard nothing like /$1/"; }

# Waits until an utterance since the last key contains $1.
expect_containing() {
  local deadline=$((SECONDS + kWaitSeconds))
  until grep -qF -- "$1" <(heard_since_mark); do
    [ "$SECONDS" -le "$deadline" ] || fail "heard nothing containing \"$1\""
    sleep 0.1
  done
}

# Prints the utterance heard right after the first one that is exactly $1.
heard_after() {
  grep -m 1 -xF -A1 -- "$1" <(heard_since_mark) | sed -n 2p
}

# Waits until speech has stopped for a moment, so that nothing of the last
# step is still to come.
settle() {
  local before
  while :; do
    before="$(wc -l <"$spoken")"
    sleep 0.7
    [ "$(wc -l <"$spoken")" -eq "$before" ] && return 0
  done
}

# Fails when an utterance since the last key is heard more than once.
expect_once() {
  local count
  count="$(grep -cxF -- "$1" <(heard_since_mark) || true)"
  [ "$count" -eq 1 ] || fail "heard \"$1\" $count times, not once"
}

# Saves the program's accessibility tree as $work/tree-$1.txt.
accessible_tree() {
  /usr/bin/python3 "$orca_lib_folder/accessible-tree.py" >"$work/tree-$1.txt" 2>&1 ||
    fail "cannot read the accessibility tree: $(cat "$work/tree-$1.txt")"
  cp "$work/tree-$1.txt" "$x11_artifacts/$x11_name-tree-$1.txt"
}

# Sends key $1 once speech has settled and, while the program runs, once
# one of its windows holds the focus.
press() {
  settle
  [ -n "$program_pid" ] && wait_for_focus_of_process "$program_pid"
  mark="$(wc -l <"$spoken")"
  xdotool key --clearmodifiers "$1"
}
