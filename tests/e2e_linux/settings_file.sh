#!/usr/bin/env bash
# The settings file under faults, on the real program: OK flushes the temporary file to the
# disk before it renames it over the settings file; a kill at that rename leaves the old
# settings and a whole temporary file, which the next OK removes; an OK that cannot write
# the file says so in a message box and still ends with status 0; and without a home folder
# (HOME unset, empty or relative, and no entry in the password database) the program says
# once on stderr that the settings are not kept, and writes nothing anywhere.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xwininfo strace setpriv
install_program "${1:-}"
start_xvfb 1024 768
cfg="$prog.CFG"
title='^Tunkel-Bildschirmschoner   \(Version 15\)$'

# open [COMMAND...]: starts the settings window (through COMMAND, e.g. strace, when given);
# sets $pid and $wx, $wy (the client area's corner).
open() {
  "$@" "$prog" &
  pid=$!
  e2e_pids+=("$pid")
  local wid w h
  wid=$(wait_window "$title" 10) || fail "no settings window"
  read -r wx wy w h < <(geometry "$wid")
  [[ "$w x $h" == "762 x 662" ]] || fail "client area ${w}x$h, not 762x662"
  xdotool mousemove $((wx + 380)) $((wy + 500))
  sleep 0.3
}
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
ok() { click 381 632; }  # OK at (331, 617), 100 x 30

# 1. OK killed at the rename: the temporary file was written whole and flushed to the disk
# before the rename; the old settings are intact. Only fade 5 on, then a click on fade 2's box
# (grid cell 1) turns fade 2 on as well.
old=$(settings_line 5 1111)
new="C-01001$(printf '0%.0s' {1..18})1111111-1111000000"$'\r'
printf '%s' "$old" >"$cfg"
open strace -f -qq -e signal=none -o "$e2e_tmp/trace" -P "$cfg.tmp" \
  -e inject=rename,renameat,renameat2:error=EIO:signal=KILL
click 26 135
ok
ends_within "$pid" 5000 || fail "the program was not killed at the rename"
[[ "$(cat "$cfg")" == "$old" ]] || fail "killed at the rename, the old settings changed: $(cat -v "$cfg")"
[[ "$(cat "$cfg.tmp")" == "$new" ]] || fail "the temporary is not whole: $(cat -v "$cfg.tmp")"
awk -v tmp="\"$cfg.tmp\"" '
  index($0, "open") && index($0, tmp) && match($0, /= [0-9]+$/) { fd = substr($0, RSTART + 2) }
  fd != "" && $0 ~ ("fsync\\(" fd "\\) += 0$") { synced = 1 }
  index($0, "rename") && index($0, tmp) { renamed = 1; exit }
  END { exit !(synced && renamed) }' "$e2e_tmp/trace" ||
  fail "the temporary was not flushed to the disk before the rename: $(cat "$e2e_tmp/trace")"

# 2. The next OK removes the temporary that the kill left behind.
open
click 26 135
ok
ends_within "$pid" 3000 || fail "OK did not end the program"
((status == 0)) || fail "OK: exit status $status"
[[ ! -e "$cfg.tmp" ]] || fail "the temporary left by the kill is still there"
[[ "$(cat "$cfg")" == "$new" ]] || fail "OK after the kill: $(cat -v "$cfg")"

# 3. OK that cannot write the file (a folder in its place) shows a message box; closing it
# ends the program as OK does.
rm -f "$cfg"
mkdir "$cfg"
open
ok
bid=$(wait_window '^tunkel$' 5) || fail "no message box for the failed write"
kill -0 "$pid" 2>/dev/null || fail "the program ended without telling"
read -r x y w h < <(geometry "$bid")
xdotool mousemove $((x + w / 2)) $((y + h / 2))
sleep 0.2
xdotool key Return
ends_within "$pid" 3000 || fail "closing the message box did not end the program"
((status == 0)) || fail "failed write: exit status $status"
rmdir "$cfg"

# 4. No home folder: a user without an entry in the password database, a program folder it
# may not write, HOME unset, empty or relative. The program says so once on stderr and
# writes no settings file, in particular none under the working folder (a relative HOME).
uid=54321
if (($(id -u) != 0)) || getent passwd "$uid" >/dev/null; then
  echo "PASS up to here; SKIP: the home folder part runs as root, for a user $uid that does not exist"
  exit $SKIP
fi
chmod 711 "$e2e_tmp"
nohome="$e2e_tmp/nohome"
mkdir -m 755 "$nohome" "$nohome/bin"
cp "$prog" "$nohome/bin/tunkel"
mkdir -m 700 "$nohome/work" "$nohome/work/rel" "$nohome/runtime"
chown -R "$uid:$uid" "$nohome/work" "$nohome/runtime"
for home in unset "" rel; do
  env_home=(-u HOME)
  [[ "$home" != unset ]] && env_home=("HOME=$home")
  prog="$nohome/bin/tunkel"
  (cd "$nohome/work" &&
    exec setpriv --reuid=$uid --regid=$uid --clear-groups \
      env -u XDG_CONFIG_HOME "${env_home[@]}" XDG_RUNTIME_DIR="$nohome/runtime" \
      "$prog" 2>"$e2e_tmp/stderr") &
  pid=$!
  e2e_pids+=("$pid")
  wid=$(wait_window "$title" 10) || fail "HOME $home: no settings window"
  read -r wx wy w h < <(geometry "$wid")
  xdotool mousemove $((wx + 380)) $((wy + 500))
  sleep 0.3
  click 26 135
  ok
  ends_within "$pid" 3000 || fail "HOME $home: OK did not end the program"
  ((status == 0)) || fail "HOME $home: exit status $status"
  said=$(grep -c 'settings are not kept' "$e2e_tmp/stderr" || true)
  ((said == 1)) || fail "HOME $home: said $said times on stderr: $(cat "$e2e_tmp/stderr")"
  written=$(find "$nohome" -name 'tunkel.CFG*' -o -name 'tunkel_Ablauf.txt' -o -name '.tunkel-*')
  [[ -z "$written" ]] || fail "HOME $home: files written: $written"
done
echo "PASS"
