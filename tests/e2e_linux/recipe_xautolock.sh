#!/usr/bin/env bash
# The README's xautolock recipe, `xautolock -time 10 -locker "tunkel /S" -resetsaver`, with
# the X server's own saver due 4 s after the last input: `xautolock -locknow` at 2.5 s brings
# Tunkel's cover with the desktop, and the X saver does not fire at 4 s (-resetsaver restarts
# its timer when the locker starts).
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xautolock xset xsetroot xdotool import convert compare
[[ -x /usr/bin/python3 ]] || { echo "SKIP: no /usr/bin/python3"; exit $SKIP; }
state() { /usr/bin/python3 "$(dirname "$0")/xss_state.py"; }
install_program "${1:-}"
start_xvfb 320 240
settings_line 1 0000 >"$prog.CFG"  # fade 1, count-down off
xsetroot -mod 16 16 -fg '#c04020' -bg '#2060a0'
shot "$e2e_tmp/desktop.png"

xset s 4 0
xset s reset
start=$(now_ms)
xautolock -time 10 -locker "$prog /S" -resetsaver -noclose 2>"$e2e_tmp/xautolock.log" &
e2e_pids+=($!)
sleep 2.5
xautolock -locknow
wid=$(wait_window '^ss$' 10) || fail "no Tunkel cover after xautolock -locknow"
shot "$e2e_tmp/first.png"
diff=$(differing_pixels "$e2e_tmp/desktop.png" "$e2e_tmp/first.png" 160x100+80+70)
[[ "$diff" == 0 ]] || fail "the cover differs from the desktop in $diff pixels"

# Past the X saver's 4 s from the last input: its timer restarted when the locker started.
sleep $(((6000 - ($(now_ms) - start)) / 1000)).5
read -r saver idle < <(state)
[[ "$saver" == off ]] || fail "the X server's saver is $saver $(($(now_ms) - start)) ms after the last input"
xdotool search --onlyvisible --name '^ss$' >/dev/null || fail "the cover is gone without input"

xdotool key a
window_gone '^ss$' 2 || fail "the cover stays after a key press"
echo "PASS"
