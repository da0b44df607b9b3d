#!/usr/bin/env bash
# A large preview from the settings window under Wine: pressing and releasing the mouse on a
# thumbnail plays that fade full-screen over the settings window (which stays underneath),
# writes the settings file first, and a one-pixel mouse move ends the preview and gives the
# settings window back.
source "$(dirname "$0")/lib.sh"
need_tools xdotool xwininfo
install_scr "${1:-}"
start_xvfb 1024 768
start_wine

run_scr
settings_frame '^Tunkel-Bildschirmschoner' || fail "no settings window at its size (last seen ${WIDTH:-?} x ${HEIGHT:-?})"
sleep 1.5
# The first cell's thumbnail covers client (28, 43) to (124, 115).
xdotool mousemove --window "$id" $((border + 70)) $((top + 80))
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
ss=$(wait_window '^ss$' 10) || fail "no preview window"
[[ -f "$scr.CFG" ]] || fail "the preview did not write the settings file first"
# Every step brings the preview to the front: after some steps it still lies on top, so the
# pointer is over it.
sleep 2
eval "$(xdotool getmouselocation --shell)"
[[ "$WINDOW" == "$ss" ]] || fail "the pointer is over window $WINDOW, not over the preview $ss"
top_window=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)":.*/\2/p' | head -n1)
[[ "$top_window" == "ss" ]] || fail "'$top_window' lies above the preview"

xdotool mousemove_relative 1 0
deadline=$(($(now_ms) + 5000))
while xdotool search --onlyvisible --name '^ss$' >/dev/null 2>&1; do
  (($(now_ms) < deadline)) || fail "the preview did not end on a mouse move"
  sleep 0.05
done
kill -0 "$scr_pid" 2>/dev/null || fail "the program ended with the preview"
wait_window '^Tunkel-Bildschirmschoner' 5 >/dev/null || fail "the settings window is gone"
xdotool mousemove --window "$id" 400 300
sleep 0.3
xdotool key Escape
wait_exit "$scr_pid" 10 || fail "Escape did not end the program after the preview"
echo "PASS"
