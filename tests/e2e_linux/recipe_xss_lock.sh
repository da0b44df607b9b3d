#!/usr/bin/env bash
# The README's xss-lock recipe against a stand-in logind (python3-dbusmock's template on a
# private bus given as the system bus):
#   xset s T C; xset s noblank; xset s noexpose; xss-lock -n "tunkel /S" -- i3lock -n
# When the X saver fires, Tunkel's cover shows the desktop (the X server draws nothing over
# it); one cycle later xss-lock ends Tunkel and the real locker covers the screen. A lock
# request from logind starts the locker, never Tunkel.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xss-lock i3lock dbus-daemon gdbus xset xdotool import convert compare
if ! /usr/bin/python3 -c 'import dbusmock' 2>/dev/null; then
  echo "SKIP: python3-dbusmock is not installed"
  exit $SKIP
fi
install_program "${1:-}"
start_xvfb 320 240
settings_line 1 0000 >"$prog.CFG"  # fade 1 (about 15 s here), count-down off

# The stand-in logind with one session of ours.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$e2e_tmp/bus" &
e2e_pids+=($!)
for _ in $(seq 100); do [[ -s "$e2e_tmp/bus" ]] && break; sleep 0.05; done
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$e2e_tmp/bus")
export DBUS_SYSTEM_BUS_ADDRESS
/usr/bin/python3 -m dbusmock --system --template logind >"$e2e_tmp/logind.log" 2>&1 &
e2e_pids+=($!)
login1() { gdbus call --system -d org.freedesktop.login1 "$@" >/dev/null; }
for _ in $(seq 100); do
  login1 -o /org/freedesktop/login1 -m org.freedesktop.login1.Manager.CanSuspend 2>/dev/null && break
  sleep 0.1
done
session=/org/freedesktop/login1/session/c1
login1 -o /org/freedesktop/login1 -m org.freedesktop.DBus.Mock.AddSession c1 seat0 "$(id -u)" \
  "$(id -un)" true
# The template lacks the call xss-lock makes to find its session.
login1 -o /org/freedesktop/login1 -m org.freedesktop.DBus.Mock.AddMethod \
  org.freedesktop.login1.Manager GetSessionByPID u o "ret = dbus.ObjectPath('$session')"
emit() {
  login1 -o "$session" -m org.freedesktop.DBus.Mock.EmitSignal org.freedesktop.login1.Session \
    "$1" '' '@av []'
}

# A desktop of a window above the root: the X saver's tiling would hide it.
convert -size 200x140 xc:'#2080c0' -fill '#f0d020' -draw 'rectangle 40 30 160 110' \
  "$e2e_tmp/window.png"
xsetroot -solid '#c04020'
display -geometry +60+50 "$e2e_tmp/window.png" &
e2e_pids+=($!)
wait_window 'window.png' 10 >/dev/null || fail "the desktop window did not show"
xdotool mousemove 5 5  # the pointer out of the compared middle
sleep 0.5
shot "$e2e_tmp/desktop.png"

xset s 2 6
xset s noblank
xset s noexpose
xset s reset
xss-lock -n "$prog /S" -- i3lock -n 2>"$e2e_tmp/xss-lock.log" &
xss_lock=$!
e2e_pids+=("$xss_lock")
wait_window '^ss$' 10 >/dev/null || fail "no Tunkel cover when the X saver fired"
shot "$e2e_tmp/first.png"
diff=$(differing_pixels "$e2e_tmp/desktop.png" "$e2e_tmp/first.png" 160x100+80+70)
[[ "$diff" == 0 ]] || fail "the cover differs from the desktop in $diff pixels"

# One cycle later: the locker, and no Tunkel.
locker_up() { pgrep -P "$xss_lock" -x i3lock >/dev/null; }
for _ in $(seq 100); do locker_up && break; sleep 0.1; done
locker_up || fail "no i3lock after the X saver's cycle: $(cat "$e2e_tmp/xss-lock.log")"
window_gone '^ss$' 2 || fail "Tunkel's cover stays over the locker"
sleep 0.5
shot "$e2e_tmp/locked.png"
# i3lock's plain screen, nothing of the desktop.
(($(colours "$e2e_tmp/locked.png" | wc -l) == 1)) ||
  fail "the screen is not the locker's plain colour: $(colours "$e2e_tmp/locked.png" | head -n5)"

# logind's unlock ends the locker; its lock request starts the locker again, not Tunkel.
xset s off
emit Unlock
for _ in $(seq 50); do locker_up || break; sleep 0.1; done
! locker_up || fail "i3lock still runs after logind's unlock"
emit Lock
for _ in $(seq 50); do locker_up && break; sleep 0.1; done
locker_up || fail "no i3lock after logind's lock request"
sleep 1
! xdotool search --onlyvisible --name '^ss$' >/dev/null 2>&1 ||
  fail "a lock request started Tunkel's cover"
echo "PASS"
