#!/usr/bin/env bash
# tunkel.scr /S under Wine on a 320 x 240 Xvfb, with a settings file that enables fade 1 only:
# the window covers the screen with the copy of the desktop, the fade ends black, a key press
# ends the program. Prints the time from start to the first frame.
source "$(dirname "$0")/lib.sh"
need_tools xdotool import convert display xsetroot
install_scr "${1:-}"
start_xvfb 320 240
start_wine

# A desktop without green: a red-to-blue gradient.
convert -size 320x240 gradient:'#ff0000-#0000ff' "$w2e_tmp/desktop.png"
display -window root "$w2e_tmp/desktop.png" >/dev/null 2>&1 || true
# Only fade 1 (the closing frame: 121 steps here, about 15 s), count-down on.
printf 'C-1%s-0100000000\r\n' "$(printf '0%.0s' $(seq 29))" >"$scr.CFG"

start=$(now_ms)
run_scr /S
id=$(wait_window '^ss$' 20) || fail "no screensaver window: $(cat "$w2e_tmp/scr.log")"
first=$(now_ms)
echo "start to first frame: $((first - start)) ms"
eval "$(xdotool getwindowgeometry --shell "$id")"
[[ "$X,$Y,$WIDTH,$HEIGHT" == "0,0,320,240" ]] || fail "window at $X,$Y size ${WIDTH}x$HEIGHT"

# The desktop turns green behind the window: nothing green may show, the copy covers it all.
xsetroot -solid '#00ff00'
sleep 1
shot "$w2e_tmp/running.png"
colours "$w2e_tmp/running.png" >"$w2e_tmp/running.txt"
grep -q '^#00FF00' "$w2e_tmp/running.txt" && fail "the desktop shows through the window"
# The copy is there: the gradient's middle column (about half red, half blue) still shows.
convert "$w2e_tmp/running.png" -crop 1x1+160+120 -format '%[hex:p{0,0}]' info: >"$w2e_tmp/mid.txt"
[[ "$(cat "$w2e_tmp/mid.txt")" =~ ^(7[0-9A-F]|8[0-9A-F])00(7[0-9A-F]|8[0-9A-F]) ]] ||
  fail "no desktop copy at the centre: $(cat "$w2e_tmp/mid.txt")"

# The fade ends black (the count-down label is hidden by then).
deadline=$(($(now_ms) + 40000))
while :; do
  shot "$w2e_tmp/end.png"
  [[ "$(colours "$w2e_tmp/end.png")" == "#000000 76800" ]] && break
  (($(now_ms) < deadline)) || fail "the screen is not black at the end: $(colours "$w2e_tmp/end.png" | head -5)"
  sleep 0.5
done
echo "black after $(($(now_ms) - first)) ms"
kill -0 "$scr_pid" 2>/dev/null || fail "the program ended before any input"

xdotool key a
wait_exit "$scr_pid" 10 || fail "the program did not end after a key press"
echo "PASS"
