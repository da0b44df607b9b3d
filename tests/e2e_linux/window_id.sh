#!/usr/bin/env bash
# `tunkel --window-id ID` draws into a plain child window of another program (x11_host_window,
# the stand-in for a preview pane): the host's picture first, then the fade, inside that
# window only; no window of its own; a mouse move over it does not end it; SIGTERM does,
# within 1 s, with the run log's closing lines and status 0.
source "$(dirname "$0")/lib.sh"
need_tools xdotool xwininfo xprop import convert compare xsetroot
install_program "${1:-}"
host_program=${2:-}
[[ -x "$host_program" ]] || { echo "SKIP: x11_host_window is not built"; exit $SKIP; }
start_xvfb 640 480
xsetroot -solid '#336699'
"$host_program" >"$e2e_tmp/host.id" 2>"$e2e_tmp/host.log" &
e2e_pids+=($!)
for _ in $(seq 100); do [[ -s "$e2e_tmp/host.id" ]] && break; sleep 0.05; done
child=$(head -n1 "$e2e_tmp/host.id")
[[ "$child" == 0x* ]] || fail "the host program gave no window: $(cat "$e2e_tmp/host.log")"
sleep 0.3
shot "$e2e_tmp/before.png"
inside="200x150+50+40"

# Fade 1 only (a frame closing from the edges), no count-down, black; the run log on.
settings_line 1 0000 >"$e2e_tmp/tunkel.CFG"
: >"$e2e_tmp/tunkel_Ablauf.txt"
"$prog" --window-id "$child" >"$e2e_tmp/tunkel.log" 2>&1 &
tunkel_pid=$!
e2e_pids+=("$tunkel_pid")

# Outside the child nothing changes; inside, the host's orange picture, then the fade.
deadline=$(($(now_ms) + 10000))
until [[ "$(pixel "$e2e_tmp/now.png" 150 115 2>/dev/null)" == "#FF8000" ]]; do
  (($(now_ms) < deadline)) || fail "the host's picture does not show in the window"
  sleep 0.1
  shot "$e2e_tmp/now.png"
done
deadline=$(($(now_ms) + 20000))
until [[ "$(pixel "$e2e_tmp/now.png" 51 41)" == "#000000" ]]; do
  (($(now_ms) < deadline)) || fail "no fade in the window: $(pixel "$e2e_tmp/now.png" 51 41)"
  sleep 0.2
  shot "$e2e_tmp/now.png"
done
[[ "$(pixel "$e2e_tmp/now.png" 150 115)" == "#FF8000" ]] || fail "the fade did not start at the edges"
convert "$e2e_tmp/before.png" -fill black -draw "rectangle 50,40 249,189" "$e2e_tmp/before-out.png"
convert "$e2e_tmp/now.png" -fill black -draw "rectangle 50,40 249,189" "$e2e_tmp/now-out.png"
changed=$(differing_pixels "$e2e_tmp/before-out.png" "$e2e_tmp/now-out.png")
[[ "$changed" == 0 ]] || fail "$changed pixels changed outside the window"
for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
  xwininfo -id "$w" | grep -q IsViewable || continue
  xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi '"tunkel"' && fail "tunkel shows a window of its own: $w"
done

# The pointer moves over the window: input is the host's, the run goes on.
xdotool mousemove 150 110
sleep 0.2
xdotool mousemove 151 110
sleep 1
kill -0 "$tunkel_pid" 2>/dev/null || fail "a mouse move ended the run"

kill -TERM "$tunkel_pid"
ends_within "$tunkel_pid" 1000 || fail "still running 1 s after SIGTERM"
((status == 0)) || fail "status $status after SIGTERM"
tail -n1 "$e2e_tmp/tunkel_Ablauf.txt" | tr -d '\r' | grep -q 'Programm-Ende' ||
  fail "the log does not end with its closing line: $(tail -n2 "$e2e_tmp/tunkel_Ablauf.txt")"
echo "PASS"
