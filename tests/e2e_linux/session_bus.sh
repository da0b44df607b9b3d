#!/usr/bin/env bash
# Without a session bus set (DBUS_SESSION_BUS_ADDRESS unset, no user bus socket), the
# screensaver runs (/S, --root, /P) start none: no dbus-launch or dbus-daemon of the test's
# display is there while they run or after they end. Detection is checked against a real
# `dbus-launch --autolaunch` on the same display.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool dbus-launch
install_program "${1:-}"
start_xvfb 320 240
settings_line 1 0100 >"$prog.CFG"
unset DBUS_SESSION_BUS_ADDRESS

# bus_processes: the dbus-launch and dbus-daemon processes whose DISPLAY is this test's, but
# for those already there at the start (an autolaunched bus outlives its X server, and the
# display's number may have served another server before).
bus_processes() {
  local pid
  for pid in $(pgrep -x dbus-launch; pgrep -x dbus-daemon); do
    [[ " $before " == *" $pid "* ]] && continue
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; then
      echo "$pid"
    fi
  done
}
before=""
before=$(bus_processes | tr '\n' ' ')
# A bus started on this display (by the program, or by the check below) goes with the test.
end_bus() {
  local pid
  for pid in $(bus_processes); do kill "$pid" 2>/dev/null || true; done
}
trap 'end_bus; e2e_cleanup' EXIT

# check_no_bus WHAT: fails when a bus runs for this display.
check_no_bus() {
  local found
  found=$(bus_processes)
  [[ -z "$found" ]] || fail "$1: a session bus was started: $(ps -o pid=,args= -p "${found//$'\n'/,}")"
}

# /S: its window shows, a key ends it; no bus during the run nor after it.
"$prog" /S &
pid=$!
e2e_pids+=("$pid")
wait_window '^ss$' 10 >/dev/null || fail "/S: no window"
sleep 0.5
check_no_bus "/S, running"
xdotool key a
ends_within "$pid" 2000 || fail "/S: still running 2 s after a key"
sleep 0.3
check_no_bus "/S, ended"

# --root: draws into the root window until SIGTERM.
"$prog" --root &
pid=$!
e2e_pids+=("$pid")
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "--root: ended by itself"
check_no_bus "--root, running"
kill -TERM "$pid"
ends_within "$pid" 2000 || fail "--root: still running 2 s after SIGTERM"
sleep 0.3
check_no_bus "--root, ended"

# /P alone ends at once.
"$prog" /P || fail "/P: exit status $?"
sleep 0.3
check_no_bus "/P"

# The check sees a bus autolaunched on this display.
dbus-launch --autolaunch="$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id)" \
  --binary-syntax --close-stderr </dev/null >/dev/null 2>&1 || true
for _ in $(seq 40); do
  [[ -n "$(bus_processes)" ]] && break
  sleep 0.05
done
[[ -n "$(bus_processes)" ]] || fail "the check did not see a bus that dbus-launch started"
echo "PASS"
