#!/usr/bin/env bash
# tunkel.scr /S under Wine on a 2304 x 800 Xvfb split into two RandR monitors, LEFT 1280 x 800
# at 0, 0 and RIGHT 1024 x 768 at 1280, 0, the primary LEFT and then RIGHT (Wine then puts
# LEFT at -1280, 0 of its virtual screen). Fade 1 only, count-down off. Each monitor gets a
# window at its rectangle over its part of the desktop, both end black, the pointer is hidden,
# the log's step lines are the primary's, a key and a one-pixel move over either monitor end
# the program. Usage: screensaver_monitors.sh TUNKEL.SCR POINTER_PROBE
source "$(dirname "$0")/lib.sh"
need_tools xdotool import convert compare display xsetroot
install_scr "${1:-}"
probe=${2:-}
[[ -x "$probe" ]] || skip "the pointer probe is not built"
start_xvfb 2304 800
printf 'C-1%s-0000000000\r\n' "$(printf '0%.0s' $(seq 29))" >"$scr.CFG"

# A desktop whose every column has its own shade, and a marker in each monitor's corner.
convert -size 800x2304 gradient:'#ff2000-#0020ff' -rotate 90 \
  -fill '#20c040' -draw 'rectangle 0,0 15,15' -draw 'rectangle 1280,0 1295,15' \
  "$w2e_tmp/desktop-in.png"

# geometry ID: "X Y W H" of a window on the X screen.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# differing CROP: pixels of the crop that differ between the desktop and the running shot.
differing() {
  convert "$w2e_tmp/desktop.png" -crop "$1" +repage "$w2e_tmp/a.png"
  convert "$w2e_tmp/running.png" -crop "$1" +repage "$w2e_tmp/b.png"
  compare -metric AE "$w2e_tmp/a.png" "$w2e_tmp/b.png" null: 2>&1 || true
}
run_and_wait() {
  run_scr /S
  sid=$(wait_window '^ss$' 20) || fail "no window of the primary"
  sid2=$(wait_window '^ss2$' 10) || fail "no window of the second monitor"
}

left="0 0 1280 800" right="1280 0 1024 768"
for primary in LEFT RIGHT; do
  echo "== primary $primary"
  stop_wine
  set_monitors $primary 1280/338x800/211+0+0 1024/270x768/203+1280+0
  start_wine
  if [[ $primary == LEFT ]]; then first=$left second=$right n=401; else first=$right second=$left n=385; fi
  display -window root "$w2e_tmp/desktop-in.png" >/dev/null 2>&1 || true
  shot "$w2e_tmp/desktop.png"
  : >"${scr}_Ablauf.txt"
  read -r px py pw ph <<<"$first"
  xdotool mousemove $((px + pw / 2)) $((py + ph / 4))

  run_and_wait
  sleep 1
  [[ "$(geometry "$sid")" == "$first" ]] || fail "primary's window at $(geometry "$sid"), not $first"
  [[ "$(geometry "$sid2")" == "$second" ]] || fail "second window at $(geometry "$sid2"), not $second"
  xsetroot -solid '#00ff00'
  shot "$w2e_tmp/running.png"
  for m in "$first" "$second"; do
    read -r x y w h <<<"$m"
    diff=$(differing "$((w / 2))x$((h / 2))+$((x + w / 4))+$((y + h / 4))")
    [[ "$diff" == 0 ]] || fail "monitor at $m: the picture differs from the desktop in $diff pixels"
  done
  [[ "$("$probe")" == hidden ]] || fail "the pointer shows over the primary: $("$probe")"

  deadline=$(($(now_ms) + 100000))
  while :; do
    sleep 2
    shot "$w2e_tmp/end.png"
    black=1
    for m in "$first" "$second"; do
      read -r x y w h <<<"$m"
      convert "$w2e_tmp/end.png" -crop "${w}x$h+$x+$y" +repage "$w2e_tmp/part.png"
      [[ "$(colours "$w2e_tmp/part.png")" == "#000000 $((w * h))" ]] || black=0
    done
    ((black)) && break
    (($(now_ms) < deadline)) || fail "the monitors are not black after the fade"
  done
  kill -0 "$scr_pid" 2>/dev/null || fail "the program ended before any input"
  xdotool key a
  wait_exit "$scr_pid" 10 || fail "the program did not end after a key press"

  expected=$(for ((k = 0; k < n; k += 50)); do echo "Prog ist in Schwarz-Schleife, Schritt=$k/$n"; done)
  seen=$(tr -d '\r' <"${scr}_Ablauf.txt" | LC_ALL=C grep -ao 'Prog ist in Schwarz-Schleife.*' || true)
  [[ "$seen" == "$expected" ]] || fail "step lines: $seen"

  # A one-pixel move over the second monitor ends a run.
  read -r x y w h <<<"$second"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  run_and_wait
  sleep 1
  kill -0 "$scr_pid" 2>/dev/null || fail "the run ended by itself"
  [[ "$("$probe")" == hidden ]] || fail "the pointer shows over the second monitor: $("$probe")"
  xdotool mousemove_relative 1 0
  wait_exit "$scr_pid" 10 || fail "the program did not end after a one-pixel move"
done
echo "PASS"
