#!/usr/bin/env bash
# The settings window on a 1024 x 768 X server: its client size, animated thumbnails, OK
# writing the settings file, Escape leaving it alone, and a large preview from a thumbnail
# that a mouse move ends, back to the settings window.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xwininfo import convert compare
install_program "${1:-}"
start_xvfb 1024 768
cfg="$prog.CFG"
title='^Tunkel-Bildschirmschoner   \(Version 15\)$'

# open: starts the settings window; sets $pid, $wx, $wy (its client area's corner).
open() {
  "$prog" &
  pid=$!
  e2e_pids+=("$pid")
  local wid w h
  wid=$(wait_window "$title" 10) || fail "no settings window"
  read -r wx wy w h < <(geometry "$wid")
  [[ "$w x $h" == "762 x 662" ]] || fail "client area ${w}x$h, not 762x662"
  xdotool mousemove $((wx + 380)) $((wy + 500))  # keys go to the window under the pointer
  sleep 0.3
}
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }

# Layout and animation. Grid cell 1 holds fade 2: frame at (20, 35), thumbnail at (28, 43),
# check box at (20, 128); OK at (331, 617) 100 x 30.
open
shot "$e2e_tmp/a.png"
sleep 0.6
shot "$e2e_tmp/b.png"
crop="96x72+$((wx + 28))+$((wy + 43))"
[[ "$(differing_pixels "$e2e_tmp/a.png" "$e2e_tmp/b.png" "$crop")" != 0 ]] ||
  fail "the first thumbnail did not change in 0.6 s"
[[ "$(pixel "$e2e_tmp/a.png" $((wx + 22)) $((wy + 37)))" == "#FFFFFF" ]] ||
  fail "no white frame around the first thumbnail"

# A check box and OK: fade 2 off, everything else as the defaults.
click 26 135
click 381 632
ends_within "$pid" 3000 || fail "OK did not end the program"
((status == 0)) || fail "OK: exit status $status"
expected="C-10$(printf '1%.0s' {1..28})-0100000000"
[[ "$(cat "$cfg")" == "$expected"$'\r' ]] || fail "settings file after OK: $(cat -v "$cfg")"
cp "$cfg" "$e2e_tmp/after_ok.cfg"

# Escape after a change leaves the file as it was.
open
click 26 135
xdotool key Escape
ends_within "$pid" 3000 || fail "Escape did not end the program"
((status == 0)) || fail "Escape: exit status $status"
cmp -s "$cfg" "$e2e_tmp/after_ok.cfg" || fail "Escape changed the settings file: $(cat -v "$cfg")"

# A thumbnail plays its large preview over the screen; a mouse move brings the window back.
rm -f "$cfg"
open
click 76 79
sid=$(wait_window '^ss$' 10) || fail "no preview after a click on a thumbnail"
read -r x y w h < <(geometry "$sid")
[[ "$x $y $w $h" == "0 0 1024 768" ]] || fail "preview at $x,$y size ${w}x$h"
[[ -f "$cfg" ]] || fail "the preview did not write the settings file"
sleep 1
xdotool mousemove_relative 1 0
window_gone '^ss$' 3 || fail "the preview did not end on a mouse move"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the preview"
wait_window "$title" 2 >/dev/null || fail "the settings window is not visible after the preview"
shot "$e2e_tmp/c.png"
sleep 0.6
shot "$e2e_tmp/d.png"
[[ "$(differing_pixels "$e2e_tmp/c.png" "$e2e_tmp/d.png" "$crop")" != 0 ]] ||
  fail "the thumbnails stopped after the preview"
xdotool key Escape
ends_within "$pid" 3000 || fail "Escape after the preview did not end the program"
((status == 0)) || fail "exit status $status after the preview"
echo "PASS"
