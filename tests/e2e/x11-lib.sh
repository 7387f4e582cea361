# Shared by the tests that run a program in a virtual X display; source it.

# x11_leak_suppressions FILE
# A program built with AddressSanitizer also reports leaks of the libraries
# that only a real display loads; those are not the program's. Writes the
# suppressions of both kinds to FILE and adds FILE to LSAN_OPTIONS.
x11_leak_suppressions() {
  local tests
  tests="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/.."
  cat "$tests/lsan.supp" "$tests/e2e/x11-lsan.supp" >"$1" 2>/dev/null || true
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$1"
}

# report_screen PICTURE PREFIX
# For a failure: prints every visible window with its name and geometry on
# standard error, each line after PREFIX, and saves a picture of the screen
# to PICTURE when ImageMagick's import is there.
report_screen() {
  local window
  echo "$2 visible windows:" >&2
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "  $window \"$(xdotool getwindowname "$window" 2>/dev/null)\"" \
      "$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/^ *Geometry: //p')" >&2
  done
  if command -v import >/dev/null; then
    import -window root "$1" 2>/dev/null && echo "$2 screen saved to $1" >&2
  fi
  return 0
}

# start_window_manager LOG SECONDS
# Starts openbox, its output in LOG, and sets wm_pid to its process id.
# Returns 1 when it has not taken charge of the display within SECONDS.
# Openbox now and then fails to open a display that has just started; it is
# started again then, as long as time is left.
start_window_manager() {
  local deadline=$((SECONDS + $2))
  openbox >"$1" 2>&1 &
  wm_pid=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; do
    [ "$SECONDS" -le "$deadline" ] || return 1
    if ! kill -0 "$wm_pid" 2>/dev/null; then
      echo "(openbox ended; started again)" >>"$1"
      openbox >>"$1" 2>&1 &
      wm_pid=$!
    fi
    sleep 0.1
  done
}

# --- the shared opening -----------------------------------------------------
#
# A test script starts with
#
#   source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/x11-lib.sh"
#   x11_enter_display NAME SIZE "$@"   # runs the script again inside Xvfb
#   shift                              # drops --inside
#   x11_open ARTIFACT_FOLDER           # work folder, cleanup, openbox
#
# and may define x11_cleanup_more and x11_fail_more, which the shared
# cleanup and fail() call first. Every wait lasts at most kWaitSeconds,
# which the script sets before x11_open. Keys go to a window only once it
# holds the focus (send_key, close_window, wait_for_focus_of_process).

# x11_enter_display NAME SIZE ARGS...
# Outside the display: runs the calling script again with --inside and ARGS
# in a virtual X server of screen SIZE (such as 1280x1024x24), inside the
# command in the array x11_wrapper (such as dbus-run-session --) when the
# script has set one; never returns. Inside it: sets x11_name to NAME; the
# script then shifts --inside off its arguments.
x11_enter_display() {
  x11_name="$1"
  local size="$2"
  shift 2
  if [ "${1:-}" != --inside ]; then
    exec xvfb-run -a -s "-screen 0 $size" "${x11_wrapper[@]}" "$(realpath "$0")" --inside "$@"
  fi
}

step() { echo "$x11_name: $*"; }

# Ends the test: what the script adds (x11_fail_more), the visible windows,
# a picture of the screen, the window manager's state and output.
fail() {
  set +e
  echo "$x11_name: FAILED: $*" >&2
  declare -F x11_fail_more >/dev/null && x11_fail_more
  report_screen "$x11_artifacts/$x11_name-failure.png" "$x11_name:"
  if [ -n "${wm_pid:-}" ] && ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "$x11_name: the window manager is no longer running" >&2
  fi
  if [ -s "$work/openbox.log" ]; then
    echo "$x11_name: window manager output:" >&2
    sed 's/^/  /' "$work/openbox.log" >&2
  fi
  exit 1
}

x11_cleanup() {
  set +e
  declare -F x11_cleanup_more >/dev/null && x11_cleanup_more
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# x11_open ARTIFACT_FOLDER
# Inside the display: makes the work folder $work, removed at the end,
# sets the leak suppressions and starts the window manager.
x11_open() {
  mkdir -p "$1"
  x11_artifacts="$(realpath "$1")"
  work="$(mktemp -d)"
  wm_pid=""
  trap x11_cleanup EXIT
  x11_leak_suppressions "$work/lsan.supp"
  step "starting the window manager on display $DISPLAY"
  start_window_manager "$work/openbox.log" "$kWaitSeconds" ||
    fail "the window manager did not start within $kWaitSeconds s"
}

# x11_program_hooks
# For a script that starts the program with its process id in $program_pid
# and its output in $log: defines x11_cleanup_more, which ends the program,
# and x11_fail_more, which tells whether it is still running, what xdotool
# said while it looked for windows, and the program's output.
x11_program_hooks() {
  program_pid=""
  x11_cleanup_more() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  }
  x11_fail_more() {
    if [ -n "$program_pid" ] && ! kill -0 "$program_pid" 2>/dev/null; then
      echo "$x11_name: the program is no longer running" >&2
    fi
    if [ -s "$work/xdotool.log" ]; then
      echo "$x11_name: xdotool failed while it looked for windows:" >&2
      sed 's/^/  /' "$work/xdotool.log" >&2
    fi
    echo "$x11_name: program output:" >&2
    sed 's/^/  /' "$log" >&2 2>/dev/null
  }
}

# A regular expression that matches exactly `text`.
exact_name() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g')"
}

# Prints the ids of the visible windows named exactly $1. Returns 1 when
# there is none, and 2 when xdotool failed, as it does when a window
# vanishes while it looks at it.
find_windows() {
  local found status=0
  found="$(timeout 5 xdotool search --onlyvisible --name "$(exact_name "$1")" 2>"$work/xdotool.err")" ||
    status=$?
  if [ "$status" -ne 0 ]; then
    if [ "$status" -eq 124 ] || [ -s "$work/xdotool.err" ]; then
      { echo "looking for \"$1\" (status $status):"; cat "$work/xdotool.err"; } >>"$work/xdotool.log"
      return 2
    fi
    return 1
  fi
  printf '%s\n' "$found"
}

# True when a window named exactly $1 is visible.
visible() {
  find_windows "$1" >/dev/null
}

# Prints the id of a visible window named exactly $1, waiting for it.
wait_for_window() {
  local found deadline=$((SECONDS + kWaitSeconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    if found="$(find_windows "$1")"; then
      printf '%s\n' "$found" | head -n 1
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$1\" appeared within $kWaitSeconds s"
}

# Waits until no visible window is named exactly $1.
wait_until_gone() {
  local status deadline=$((SECONDS + kWaitSeconds))
  while [ "$SECONDS" -le "$deadline" ]; do
    status=0
    find_windows "$1" >/dev/null || status=$?
    [ "$status" -eq 1 ] && return 0
    sleep 0.1
  done
  fail "the window \"$1\" is still visible after $kWaitSeconds s"
}

# Waits until window $1 holds the keyboard focus, asking the window manager
# to activate it while it does not: a key sent before then would go to
# another window, or nowhere.
wait_for_focus() {
  local deadline=$((SECONDS + kWaitSeconds))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ "$SECONDS" -le "$deadline" ] || fail "the window $1 did not take the focus within $kWaitSeconds s"
    xdotool windowactivate "$1" 2>/dev/null || true
    sleep 0.1
  done
}

# Waits until a window of process $1 holds the keyboard focus.
wait_for_focus_of_process() {
  local deadline=$((SECONDS + kWaitSeconds))
  until [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$1" ]; do
    [ "$SECONDS" -le "$deadline" ] || fail "no window of process $1 took the focus within $kWaitSeconds s"
    sleep 0.1
  done
}

# send_key WINDOW KEY: sends KEY to window WINDOW once it holds the focus.
send_key() {
  wait_for_focus "$1"
  xdotool key --clearmodifiers "$2"
}

# Closes window $1 with Alt+F4, as the user does: the window manager asks
# the program to close it (WM_DELETE_WINDOW), so its close handlers run.
close_window() {
  send_key "$1" alt+F4
}
