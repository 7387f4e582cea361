# A Samba share on the loopback, mounted through gvfs as a GNOME desktop
# mounts one; shared by the classroom test and the benchmark. Source it as
# root in a D-Bus session of the caller's own (dbus-run-session); the
# caller defines fail MESSAGE, which must not return.
#
#   samba_share_start WORK SHARE_FOLDER
#       smbd on 127.0.0.1:$kSambaPort only, with its configuration and its
#       private, lock, state, cache and pid folders under WORK/smb, sharing
#       SHARE_FOLDER as $kSambaShare to the user root, whose files are
#       reached as nobody, so that folder permissions hold as on a school's
#       server; then gvfsd and gvfsd-fuse with XDG_RUNTIME_DIR=WORK/run and
#       `gio mount` with the answers on standard input. Sets $mount to the
#       share's FUSE folder.
#   smbd_kill SIGNAL    sends SIGNAL to every smbd process, by process id
#   start_smbd          starts smbd again (after smbd_kill KILL)
#   samba_share_stop    unmounts, ends gvfs and smbd

readonly kSambaPort=44511
readonly kSambaShare=klass
readonly kSambaUser=root
readonly kSambaPassword=classroom-secret
readonly kSambaWait=20
smbd_pid=""
gvfsd_pid=""
fuse_pid=""
mount=""
samba_work=""
samba_conf=""

# The server's processes: the one started and every process it forked (a
# child per connection), by process id.
smbd_pids() {
  local pid
  [ -n "$smbd_pid" ] || return 0
  echo "$smbd_pid"
  for pid in $(pgrep -P "$smbd_pid"); do
    echo "$pid"
    pgrep -P "$pid"
  done
}

smbd_kill() {
  local pid
  for pid in $(smbd_pids); do kill -"$1" "$pid" 2>/dev/null; done
}

start_smbd() {
  [ -n "$samba_conf" ] || fail "start_smbd before samba_share_start"
  # In a session of its own: ending, smbd signals its process group.
  setsid smbd --foreground --no-process-group --configfile="$samba_conf" >>"$samba_work/smbd.out" 2>&1 &
  smbd_pid=$!
  local deadline=$((SECONDS + kSambaWait))
  until smbclient -p "$kSambaPort" -U "$kSambaUser%$kSambaPassword" "//127.0.0.1/$kSambaShare" -c ls \
    -s "$samba_conf" >/dev/null 2>&1; do
    [ "$SECONDS" -le "$deadline" ] || fail "smbd did not answer within $kSambaWait s"
    sleep 0.2
  done
}

samba_share_start() {
  [ -n "$1" ] && [ -n "$2" ] || fail "samba_share_start WORK SHARE_FOLDER"
  samba_work="$1/smb"
  local share="$2" deadline
  mkdir -p "$samba_work"/private "$samba_work"/lock "$samba_work"/state "$samba_work"/cache \
    "$samba_work"/pid "$samba_work"/log "$share"
  samba_conf="$samba_work/smb.conf"
  {
    echo "[global]"
    echo "  interfaces = lo"
    echo "  bind interfaces only = yes"
    echo "  smb ports = $kSambaPort"
    echo "  disable netbios = yes"
    echo "  server role = standalone server"
    echo "  workgroup = WORKGROUP"
    echo "  private dir = $samba_work/private"
    echo "  lock directory = $samba_work/lock"
    echo "  state directory = $samba_work/state"
    echo "  cache directory = $samba_work/cache"
    echo "  pid directory = $samba_work/pid"
    echo "  ncalrpc dir = $samba_work/lock/ncalrpc"
    echo "  log file = $samba_work/log/log.%m"
    echo "  load printers = no"
    echo "  printing = bsd"
    echo "  printcap name = /dev/null"
    echo "  disable spoolss = yes"
    echo "  map to guest = never"
    # nobody, who reaches the files, is Samba's guest account unless
    # another user is, and a guest's session may not write.
    echo "  guest account = games"
    echo "[$kSambaShare]"
    echo "  path = $share"
    echo "  read only = no"
    echo "  force user = nobody"
    echo "  force group = nogroup"
    echo "  create mask = 0644"
    echo "  directory mask = 0755"
  } >"$samba_conf"
  printf '%s\n%s\n' "$kSambaPassword" "$kSambaPassword" |
    smbpasswd -c "$samba_conf" -a -s "$kSambaUser" >/dev/null || fail "smbpasswd could not add $kSambaUser"
  chown nobody:nogroup "$share"
  # The server reaches the share as nobody, through the work folder.
  chmod 711 "$1"
  start_smbd

  export XDG_RUNTIME_DIR="$1/run"
  mkdir -p "$XDG_RUNTIME_DIR/gvfs"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Each in a session of its own: ending, gvfs signals its whole process
  # group, which would otherwise be the caller's.
  setsid /usr/libexec/gvfsd --replace --no-fuse >"$samba_work/gvfsd.log" 2>&1 &
  gvfsd_pid=$!
  sleep 0.5
  setsid /usr/libexec/gvfsd-fuse "$XDG_RUNTIME_DIR/gvfs" -f >"$samba_work/gvfsd-fuse.log" 2>&1 &
  fuse_pid=$!
  printf '%s\n%s\n%s\n' "$kSambaUser" WORKGROUP "$kSambaPassword" |
    timeout 60 gio mount "smb://127.0.0.1:$kSambaPort/$kSambaShare" >"$samba_work/gio.log" 2>&1 ||
    fail "gio mount failed: $(cat "$samba_work/gio.log")"
  deadline=$((SECONDS + kSambaWait))
  while [ -z "$mount" ]; do
    mount="$(find "$XDG_RUNTIME_DIR/gvfs" -mindepth 1 -maxdepth 1 -name "smb-share:*" 2>/dev/null | head -n 1)"
    [ "$SECONDS" -le "$deadline" ] || fail "no gvfs folder of the share under $XDG_RUNTIME_DIR/gvfs"
    [ -n "$mount" ] || sleep 0.2
  done
}

samba_share_stop() {
  [ -n "$smbd_pid" ] && smbd_kill CONT
  [ -n "$fuse_pid" ] && fusermount3 -u "$XDG_RUNTIME_DIR/gvfs" 2>/dev/null
  [ -n "$fuse_pid" ] && kill "$fuse_pid" 2>/dev/null
  [ -n "$gvfsd_pid" ] && kill "$gvfsd_pid" 2>/dev/null
  [ -n "$smbd_pid" ] && smbd_kill TERM
  fuse_pid=""
  gvfsd_pid=""
  smbd_pid=""
  return 0
}
