#!/usr/bin/env bash
# A whole /S run on a 320 x 240 X server with only fade 1 (the closing frame) enabled: the
# window covers exactly the screen and shows the desktop as it was, the fade ends in its
# colour, a key press ends the program at once, and the run log gets the run's lines.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xwininfo xsetroot import convert compare
install_program "${1:-}"
start_xvfb 320 240

settings_line 1 0000 >"$prog.CFG"  # count-down off: the first picture is the bare desktop
: >"${prog}_Ablauf.txt"             # an existing log file switches the log on
xsetroot -mod 16 16 -fg '#c04020' -bg '#2060a0'
shot "$e2e_tmp/desktop.png"

"$prog" /S &
pid=$!
e2e_pids+=("$pid")
wid=$(wait_window '^ss$' 10) || fail "no screensaver window"
read -r x y w h < <(geometry "$wid")
[[ "$x $y $w $h" == "0 0 320 240" ]] || fail "window at $x,$y size ${w}x$h, not the screen"

# The desktop changes under the window; the window keeps showing the copy made at start.
xsetroot -solid '#00ff00'
shot "$e2e_tmp/first.png"
# The middle is not reached by the closing frame in the first seconds.
diff=$(differing_pixels "$e2e_tmp/desktop.png" "$e2e_tmp/first.png" 160x100+80+70)
[[ "$diff" == 0 ]] || fail "first picture differs from the desktop in $diff pixels"

# Fade 1 has 121 steps of 120 ms here: about 15 s.
end=$(($(now_ms) + 40000))
while :; do
  sleep 1
  shot "$e2e_tmp/after.png"
  [[ "$(colours "$e2e_tmp/after.png")" == "#000000" ]] && break
  (($(now_ms) < end)) || fail "the screen is not black after the fade: $(colours "$e2e_tmp/after.png" | head)"
done
kill -0 "$pid" 2>/dev/null || fail "the program ended before any input"

xdotool key a
ends_within "$pid" 500 || fail "still running 0.5 s after a key press"
((status == 0)) || fail "exit status $status"

log="${prog}_Ablauf.txt"
# Windows-1252 text: the opening mark is "/" and three macrons (0xAF).
for line in 'Programm-Anfang, Start-Parameter = /S' $'^[0-9_]*/\xaf\xaf\xafss\.Create' ':Tunkel=1$' \
  'Tunkel-Anfang' 'Prog ist in Schwarz-Schleife, Schritt=100/121' 'Tunkel-Ende' \
  'Programm-Ende (Laufzeit = 0 Stunden'; do
  tr -d '\r' <"$log" | LC_ALL=C grep -aq -- "$line" || fail "log lacks \"$line\": $(cat -v "$log")"
done
echo "PASS"
