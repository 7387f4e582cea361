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
