#!/usr/bin/env bash
# The teacher's view's reading of a results folder through a real network
# share: a Samba server on the loopback mounted through gvfs
# (tests/e2e/samba-share-lib.sh), a results folder of COUNT attempt files,
# and ROUNDS rounds, taking turns, of
#   - the view's first look, reading every file, in a process of its own,
#     against `cat` of the same files through the same mount;
#   - a look that finds one new file, against one listing of the folder.
# Prints the medians:
#   share-read VIEW_MS CAT_MS
#   share-refresh REFRESH_MS LIST_MS
# Needs root (the server's own user database, FUSE); answers 77 without it.
#
# usage: classroom-share.sh BENCH_CLASS_FOLDER COUNT ROUNDS
set -uo pipefail

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ] || [ ! -e /dev/fuse ]; then
    echo "classroom-share bench: needs root and /dev/fuse" >&2
    exit 77
  fi
  exec dbus-run-session -- "$(realpath "$0")" --inside "$@"
fi
shift
tool="$(realpath "$1")"
count="$2"
rounds="$3"

work="$(mktemp -d "${TMPDIR:-/tmp}/quiz-bench-share.XXXXXX")"
fail() {
  echo "classroom-share bench: $*" >&2
  exit 1
}
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../tests/e2e/samba-share-lib.sh"
cleanup() {
  samba_share_stop
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

samba_share_start "$work" "$work/share"
mkdir "$work/share/итоги"
"$tool" make "$work/share/итоги" "$count" || fail "the attempt files could not be made"
chown -R nobody:nogroup "$work/share/итоги"
folder="$mount/итоги"

now_ms() { date +%s%3N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

: >"$work/view" >"$work/cat" >"$work/refresh" >"$work/list"
expected="$count"
for _ in $(seq "$rounds"); do
  start="$(now_ms)"
  "$tool" read "$folder" >"$work/read.out" || fail "the view's look failed"
  echo $(($(now_ms) - start)) >>"$work/view"
  read -r _ _ attempts <"$work/read.out"
  [ "$attempts" -eq "$expected" ] || fail "the view read $attempts attempts of $expected"
  start="$(now_ms)"
  cat "$folder"/* >/dev/null || fail "cat failed"
  echo $(($(now_ms) - start)) >>"$work/cat"
  "$tool" list "$folder" | awk '{ print $2 }' >>"$work/list"
  "$tool" refresh "$folder" 1 | awk '{ print $2 }' >>"$work/refresh" || fail "the refresh did not find the new file"
  expected=$((expected + 1))
done
echo "share-read $(median <"$work/view") $(median <"$work/cat")"
echo "share-refresh $(median <"$work/refresh") $(median <"$work/list")"
