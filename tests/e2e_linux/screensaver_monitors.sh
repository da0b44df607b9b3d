#!/usr/bin/env bash
# /S on a 2304 x 800 X server split into two RandR monitors, LEFT 1280 x 800 at 0, 0 and
# RIGHT 1024 x 768 at 1280, 0, with the primary LEFT or RIGHT ($2). Fade 1 only, count-down
# off. Each monitor gets a window of its own at its rectangle that shows that monitor's part
# of the desktop as it was at start, then ends black; the pointer is hidden over both; the
# log's step lines are the primary's alone; a key, and a one-pixel move over either monitor,
# end the program at once. The settings window's large preview covers the monitor that
# window is on. Usage: screensaver_monitors.sh PROGRAM LEFT|RIGHT POINTER_PROBE
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xwininfo xrandr import convert compare display
install_program "${1:-}"
primary=${2:?LEFT or RIGHT}
probe=${3:-}
[[ -x "$probe" ]] || {
  echo "SKIP: the pointer probe is not built"
  exit $SKIP
}
start_xvfb 2304 800

left="0 0 1280 800" right="1280 0 1024 768"
if [[ $primary == LEFT ]]; then
  xrandr --setmonitor LEFT 1280/338x800/211+0+0 screen >/dev/null
  xrandr --setmonitor RIGHT 1024/270x768/203+1280+0 none >/dev/null
  first=$left second=$right
else
  xrandr --setmonitor LEFT 1280/338x800/211+0+0 none >/dev/null
  xrandr --setmonitor RIGHT 1024/270x768/203+1280+0 screen >/dev/null
  first=$right second=$left
fi
xrandr --output screen --primary

# A desktop whose every column has its own shade, and a marker in each monitor's corner: a
# copy taken from the wrong place, or shown at the wrong place, differs from it.
convert -size 800x2304 gradient:'#ff2000-#0020ff' -rotate 90 \
  -fill '#20c040' -draw 'rectangle 0,0 15,15' -draw 'rectangle 1280,0 1295,15' \
  "$e2e_tmp/desktop-in.png"
display -window root "$e2e_tmp/desktop-in.png" || true  # sets the root's picture, then status 1
shot "$e2e_tmp/desktop.png"
[[ "$(pixel "$e2e_tmp/desktop.png" 1285 5)" == "#20C040" ]] || fail "the desktop picture is not on the screen"
[[ "$("$probe")" == visible* ]] || fail "the pointer is not visible over the desktop"

settings_line 1 0000 >"$prog.CFG"  # count-down off: the first picture is the bare desktop
: >"${prog}_Ablauf.txt"

# run_and_wait: starts /S and waits for both windows; sets $pid.
run_and_wait() {
  "$prog" /S &
  pid=$!
  e2e_pids+=("$pid")
  sid=$(wait_window '^ss$' 10) || fail "no window of the primary"
  sid2=$(wait_window '^ss2$' 10) || fail "no window of the second monitor"
}

read -r px py pw ph <<<"$first"
read -r qx qy qw qh <<<"$second"
xdotool mousemove $((px + pw / 2)) $((py + ph / 4))
run_and_wait
[[ "$(geometry "$sid")" == "$first" ]] || fail "primary's window at $(geometry "$sid"), not $first"
[[ "$(geometry "$sid2")" == "$second" ]] || fail "second window at $(geometry "$sid2"), not $second"
xsetroot -solid '#00ff00'  # the windows keep showing the copies made at start
shot "$e2e_tmp/first.png"
# Fade 1 reaches a monitor's middle only after seconds: the middle half of each monitor, and
# its corner marker until the first frame covers it, are the desktop's.
for m in "$first" "$second"; do
  read -r x y w h <<<"$m"
  crop="$((w / 2))x$((h / 2))+$((x + w / 4))+$((y + h / 4))"
  diff=$(differing_pixels "$e2e_tmp/desktop.png" "$e2e_tmp/first.png" "$crop")
  [[ "$diff" == 0 ]] || fail "monitor at $m: the first picture differs from the desktop in $diff pixels"
done
[[ "$("$probe")" == hidden ]] || fail "the pointer shows over the primary: $("$probe")"

# Fade 1 has 401 steps on 1280 x 800 and 385 on 1024 x 768: about 48 s.
end=$(($(now_ms) + 90000))
while :; do
  sleep 2
  shot "$e2e_tmp/after.png"
  black=1
  for m in "$first" "$second"; do
    read -r x y w h <<<"$m"
    convert "$e2e_tmp/after.png" -crop "${w}x$h+$x+$y" +repage "$e2e_tmp/part.png"
    [[ "$(colours "$e2e_tmp/part.png")" == "#000000" ]] || black=0
  done
  ((black)) && break
  (($(now_ms) < end)) || fail "the monitors are not black after the fade"
done
kill -0 "$pid" 2>/dev/null || fail "the program ended before any input"
xdotool key a
ends_within "$pid" 500 || fail "still running 0.5 s after a key press"
((status == 0)) || fail "exit status $status"

# The log's step lines are the primary's, as a run on that monitor alone writes them.
if [[ $primary == LEFT ]]; then n=401; else n=385; fi
expected=$(for ((k = 0; k < n; k += 50)); do echo "Prog ist in Schwarz-Schleife, Schritt=$k/$n"; done)
seen=$(tr -d '\r' <"${prog}_Ablauf.txt" | LC_ALL=C grep -ao 'Prog ist in Schwarz-Schleife.*' || true)
[[ "$seen" == "$expected" ]] || fail "step lines: $seen"
for line in ':Tunkel=1$' 'Tunkel-Anfang' 'Tunkel-Ende' 'Programm-Ende (Laufzeit = 0 Stunden'; do
  tr -d '\r' <"${prog}_Ablauf.txt" | LC_ALL=C grep -aq -- "$line" || fail "log lacks \"$line\""
done

# Over either monitor the pointer is hidden, and a one-pixel move ends a run at once.
for m in "$first" "$second"; do
  read -r x y w h <<<"$m"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  run_and_wait
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "monitor at $m: the run ended by itself"
  [[ "$("$probe")" == hidden ]] || fail "monitor at $m: the pointer shows: $("$probe")"
  xdotool mousemove_relative 1 0
  ends_within "$pid" 500 || fail "monitor at $m: still running 0.5 s after a one-pixel move"
  ((status == 0)) || fail "monitor at $m: exit status $status"
done

# The large preview covers the monitor the settings window is on, with the pointer hidden: the
# window opens centred on the primary, then it is moved onto the second monitor.
title='^Tunkel-Bildschirmschoner   \(Version 15\)$'
"$prog" &
pid=$!
e2e_pids+=("$pid")
wid=$(wait_window "$title" 10) || fail "no settings window"
for m in "$first" "$second"; do
  read -r x y w h <<<"$m"
  if [[ $m == "$second" ]]; then
    xdotool windowmove "$wid" $((x + 100)) $((y + 50))
    sleep 0.3
  fi
  read -r wx wy _ _ < <(geometry "$wid")
  xdotool mousemove $((wx + 76)) $((wy + 79)) click 1  # the first thumbnail
  sid=$(wait_window '^ss$' 10) || fail "no preview from the settings window on $m"
  [[ "$(geometry "$sid")" == "$m" ]] || fail "the preview is at $(geometry "$sid"), not $m"
  sleep 1
  ! xdotool search --onlyvisible --name '^ss2$' >/dev/null 2>&1 || fail "the preview covers two monitors"
  [[ "$("$probe")" == hidden ]] || fail "the pointer shows over the preview on $m: $("$probe")"
  xdotool mousemove_relative 1 0
  window_gone '^ss$' 3 || fail "the preview on $m did not end on a mouse move"
done
xdotool key Escape
ends_within "$pid" 3000 || fail "Escape did not end the settings window"
echo "PASS"
