#!/usr/bin/env bash
# A computer room on a real network folder: a Samba server on the loopback
# with a share of its own, mounted through gvfs as a GNOME desktop mounts
# it, a quiz on the share with its results folder «итоги», and
#   1. fifteen pupils' processes, each with its own home and outbox, making
#      twenty attempts each at once; the teacher's view counts exactly 300
#      attempts of fifteen pupils;
#   2. the faults, each losing nothing and counting nothing twice: the
#      server stopped (kill -STOP) mid-run, killed and started again, the
#      results folder read-only, full, a drop folder, and a pupil killed
#      with SIGKILL during delivery;
#   3. the program itself in an X display while the server is stopped: the
#      pupil's form, an attempt whose keys are answered at once, the results
#      window, and the program ending when closed; then the server goes on
#      and the attempt arrives;
#   4. hostile files in the folder (1 GB, binary, cut short, of a future
#      version, texts with =HYPERLINK and <b>) skipped and counted.
# Pupils and counts are made by classroom-probe, built from the program's
# own pieces. Needs root (the server's own user database, FUSE); answers 77
# (skipped) without it.
#
# usage: classroom-share.sh PROBE PROGRAM SAMPLE_QUIZ ARTIFACT_FOLDER
set -uo pipefail

readonly kWaitSeconds=20
x11_wrapper=(dbus-run-session --)
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/x11-lib.sh"

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ] || [ ! -e /dev/fuse ]; then
    echo "classroom-share: needs root and /dev/fuse; skipped"
    exit 77
  fi
fi
x11_enter_display classroom-share 1280x1024x24 "$@"
shift
probe="$(realpath "$1")"
program="$(realpath "$2")"
sample="$(realpath "$3")"
x11_open "$4"

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/samba-share-lib.sh"
program_pid=""

x11_cleanup_more() {
  [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
  [ -n "${tmpfs_mounted:-}" ] && umount "$share/full" 2>/dev/null
  samba_share_stop
}
x11_fail_more() {
  echo "classroom-share: smbd log:" >&2
  tail -n 30 "$samba_work/log/log.smbd" 2>/dev/null | sed 's/^/  /' >&2
  [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
  return 0
}

# count FOLDER: the teacher's view's count of FOLDER, as "attempts N" etc.
count() {
  QT_QPA_PLATFORM=offscreen timeout 120 "$probe" count "$1"
}
expect_count() {
  local folder="$1" attempts="$2" pupils="$3" counted
  counted="$(count "$folder")" || fail "the teacher's view of $folder did not end"
  grep -qx "attempts $attempts" <<<"$counted" && grep -qx "pupils $pupils" <<<"$counted" ||
    fail "$folder: expected $attempts attempts of $pupils pupils, the view counted: $counted"
  printf '%s\n' "$counted" | tail -n 1
}

# pupil HOME NAME COUNT [FOLDER [SECONDS]]: a pupil's process with its own home.
pupil() {
  HOME="$work/homes/$1" XDG_DATA_HOME="$work/homes/$1/data" "$probe" pupil "${4:-$results}" "$2" "$3" ${5:+"$5"}
}

# --- the server and the mount ---------------------------------------------
share="$work/share"
step "starting smbd on 127.0.0.1:$kSambaPort and mounting it through gvfs"
samba_share_start "$work" "$share"
step "the share is $mount"

# The quiz on the share, for pupils read-only in a school; here the
# results folder beside it is what counts.
cp -r "$sample/." "$mount/quiz" 2>/dev/null || cp -r "$sample/." "$share/quiz"
mkdir -p "$share/quiz/итоги"
chown -R nobody:nogroup "$share/quiz"
results="$mount/quiz/итоги"
[ -d "$results" ] || fail "the results folder is not seen through the mount"

# --- 1. the classroom run -------------------------------------------------
step "fifteen pupils, twenty attempts each, at once"
started=$SECONDS
pids=()
for i in $(seq 1 15); do
  pupil "p$i" "Ученик $i" 20 >"$work/pupil-$i.log" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || fail "pupil $((i + 1)) did not deliver everything: $(cat "$work/pupil-$((i + 1)).log")"
done
step "delivered in $((SECONDS - started)) s"
[ "$(find "$share/quiz/итоги" -type f | wc -l)" -ge 300 ] || fail "fewer than 300 files reached the server"
expect_count "$results" 300 15

# --- 2. the faults ---------------------------------------------------------
# fault NAME: a folder of its own on the share for one fault.
fault_folder() {
  mkdir -p "$share/$1"
  chown nobody:nogroup "$share/$1"
  echo "$mount/$1"
}

step "fault: the server stopped mid-run, then going on"
folder="$(fault_folder stopped)"
pids=()
for i in 1 2 3; do
  pupil "s$i" "Стоп $i" 10 "$folder" >"$work/stopped-$i.log" 2>&1 &
  pids+=($!)
done
sleep 0.5
smbd_kill STOP
sleep 5
smbd_kill CONT
for pid in "${pids[@]}"; do wait "$pid" || fail "a pupil lost attempts while the server was stopped"; done
expect_count "$folder" 30 3

step "fault: the server killed and started again"
folder="$(fault_folder restarted)"
pids=()
for i in 1 2 3; do
  pupil "r$i" "Рестарт $i" 10 "$folder" >"$work/restarted-$i.log" 2>&1 &
  pids+=($!)
done
sleep 0.3
smbd_kill KILL
wait "$smbd_pid" 2>/dev/null
sleep 2
start_smbd
for pid in "${pids[@]}"; do wait "$pid" || fail "a pupil lost attempts while the server was restarted"; done
expect_count "$folder" 30 3

step "fault: the results folder read-only, then writable"
folder="$(fault_folder readonly)"
chmod 555 "$share/readonly"
pupil ro "Только чтение" 5 "$folder" >"$work/readonly.log" 2>&1 &
ro_pid=$!
sleep 3
[ -z "$(ls -A "$share/readonly")" ] || fail "a file reached a read-only folder"
[ "$(find "$work/homes/ro/data/quiz-trainer/outbox" -name '*.attempt' | wc -l)" -eq 5 ] ||
  fail "the outbox does not hold the five attempts the read-only folder refused"
chmod 755 "$share/readonly"
wait "$ro_pid" || fail "the attempts kept while the folder was read-only did not go once it was writable"
expect_count "$folder" 5 1

step "fault: a drop folder pupils can write to but not list"
# Samba takes new files into a folder its users cannot list, but gvfs does
# not create them there: the attempts wait in the outbox, none half
# written, and go once pupils may list the folder (as docs/classroom.md
# sets it up: sticky, the teachers' group, files unreadable to others).
mkdir -p "$share/drop"
chown root:nogroup "$share/drop"
chmod 733 "$share/drop"
pupil drop "Сдача" 5 "$mount/drop" 8 >"$work/drop.log" 2>&1 && step "(gvfs delivered into the drop folder)"
[ -z "$(find "$share/drop" -type f -size -1c)" ] || fail "an empty file was left in the drop folder"
chmod 3777 "$share/drop"
pupil drop "Сдача" 0 "$mount/drop" >>"$work/drop.log" 2>&1 || fail "attempts kept for a drop folder did not go: $(cat "$work/drop.log")"
[ "$(find "$share/drop" -type f | wc -l)" -eq 5 ] || fail "the drop folder does not hold five files"
expect_count "$mount/drop" 5 1

step "fault: the results folder full"
mkdir -p "$share/full"
if mount -t tmpfs -o size=64k,mode=0777 tmpfs "$share/full" 2>/dev/null; then
  tmpfs_mounted=1
  # Room for one attempt file (a 4 KiB block) beside the filler; sixteen once it goes.
  head -c 61440 /dev/zero >"$share/full/filler.bin"
  pupil full "Полная" 8 "$mount/full" 6 >"$work/full.log" 2>&1 && fail "eight attempts went into a full folder"
  [ -z "$(find "$share/full" -type f -size -1c)" ] || fail "a failed write left an empty file in the full folder"
  waiting="$(find "$work/homes/full/data/quiz-trainer/outbox" -name '*.attempt' | wc -l)"
  arrived="$(find "$share/full" -name '*.txt' | wc -l)"
  [ $((waiting + arrived)) -ge 8 ] || fail "attempts were lost while the folder was full: $arrived arrived, $waiting wait"
  rm -f "$share/full/filler.bin"
  # The next start of the program sends what waits.
  pupil full "Полная" 0 "$mount/full" >>"$work/full.log" 2>&1 ||
    fail "attempts kept while the folder was full did not go once it had room"
  expect_count "$mount/full" 8 1
  umount "$share/full"
  tmpfs_mounted=""
else
  step "(no tmpfs can be mounted here: the full folder is left out)"
fi

step "fault: a pupil killed with SIGKILL during delivery"
folder="$(fault_folder killed)"
pupil k "Убитый" 40 "$folder" >"$work/killed.log" 2>&1 &
killed_pid=$!
sleep 0.4
kill -9 "$killed_pid"
wait "$killed_pid" 2>/dev/null
outbox="$work/homes/k/data/quiz-trainer/outbox"
kept="$(find "$outbox" -name '*.attempt' -printf '%f\n' 2>/dev/null | sed 's/\.attempt$//')"
step "killed with $(printf '%s' "$kept" | grep -c .) attempts in the outbox"
pupil k "Убитый" 0 "$folder" >>"$work/killed.log" 2>&1 || fail "the next start did not deliver the outbox"
[ -z "$(find "$outbox" -name '*.attempt')" ] || fail "the outbox is not empty"
for id in $kept; do
  grep -rqx "конец	$id" "$share/killed" || fail "attempt $id, in the outbox at the kill, did not arrive whole"
done
# Each whole file ends with its id; an attempt copied twice (killed between
# the copy and the outbox's clean-up) is counted once.
whole="$(grep -rhx 'конец	.*' "$share/killed" | sort -u | wc -l)"
counted="$(count "$folder")"
grep -qx "attempts $whole" <<<"$counted" || fail "after the kill: $whole attempts in whole files, the view counted: $counted"

# --- 3. the program while the server is stopped ----------------------------
step "the program on the share, its pupil's form, then the server stopped"
program_home="$work/homes/program"
mkdir -p "$program_home"
# The program goes to the X display, whatever platform the tests around it use.
env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME HOME="$program_home" XDG_DATA_HOME="$program_home/data" LANG=C.UTF-8 \
  "$program" "$mount/quiz" >"$work/program.log" 2>&1 &
program_pid=$!
main_window="$(wait_for_window Form1)"
send_key "$main_window" Return
form="$(wait_for_window "Кто проходит викторину")"
# The name is offered from the login's full name; the class is typed.
send_key "$form" 7
send_key "$form" Return
topic="$(head -n 1 "$sample/1.txt" | iconv -f cp1251 -t utf-8 | tr -d '\r')"
quiz_window="$(wait_for_window "$topic")"
smbd_kill STOP
# Each Enter skips a question; after the last one the attempt ends, its
# delivery hangs on the stopped server, and the results window comes.
items="$(iconv -f cp1251 -t utf-8 "$sample/1.txt" | tr -d '\r' | awk 'NR > 2 && /^#/ {exit} NR > 2 {n++} END {print n}')"
for _ in $(seq 2 "$items"); do
  send_key "$quiz_window" Return
done
started_ms=$(date +%s%3N)
send_key "$quiz_window" Return
results_window="$(wait_for_window 3)"
waited_ms=$(($(date +%s%3N) - started_ms))
step "the results window came $waited_ms ms after the last key"
[ "$waited_ms" -lt 1000 ] || fail "the results window took $waited_ms ms while the server was stopped"
# A key on the results window is still answered at once: «Закрыть».
started_ms=$(date +%s%3N)
send_key "$results_window" Return
main_window="$(wait_for_window Form1)"
waited_ms=$(($(date +%s%3N) - started_ms))
step "the main window came $waited_ms ms after the key"
[ "$waited_ms" -lt 1000 ] || fail "the main window took $waited_ms ms while the server was stopped"
close_window "$main_window"
deadline=$((SECONDS + 3))
while kill -0 "$program_pid" 2>/dev/null; do
  [ "$SECONDS" -le "$deadline" ] || fail "the program did not end within 3 s of its close while the server was stopped"
  sleep 0.1
done
wait "$program_pid" 2>/dev/null
program_pid=""
step "the program ended while the server was stopped"
[ "$(find "$program_home/data/quiz-trainer/outbox" -name '*.attempt' | wc -l)" -eq 1 ] ||
  fail "the attempt is not in the program's outbox"
smbd_kill CONT
HOME="$program_home" XDG_DATA_HOME="$program_home/data" "$probe" pupil "$results" unused 0 >>"$work/program.log" 2>&1 ||
  fail "the program's attempt was not delivered once the server went on"
expect_count "$results" 301 16

# --- 4. hostile files ------------------------------------------------------
step "hostile files in the results folder"
hostile="$share/quiz/итоги"
truncate -s 1G "$hostile/large.txt"
head -c 4096 /dev/urandom >"$hostile/binary.bin"
some="$(find "$hostile" -name '*.txt' -size -8k | head -n 1)"
head -c 300 "$some" >"$hostile/cut-short.txt"
sed '1s/\t1$/\t7/' "$some" | sed 's/^id\t/id\tfuture-/; s/^конец\t/конец\tfuture-/' >"$hostile/future.txt"
sed 's/^ученик\t.*/ученик\t=HYPERLINK("http:\/\/example.org";"Щёлкни")/; s/^id\t/id\thyper-/; s/^конец\t/конец\thyper-/; s/^тема\t.*/тема\t<b>Жирная<\/b>/' \
  "$some" >"$hostile/hyperlink.txt"
chown nobody:nogroup "$hostile"/*
line="$(expect_count "$results" 302 17)"
grep -q "пропущено файлов: 4" <<<"$line" || fail "the view did not count the four skipped files: $line"

step "passed"
