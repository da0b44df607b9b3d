#!/usr/bin/env bash
# tunkel.scr /p HWND under Wine: a small test program (tests/win32/host_window, the stand-in
# for the screen saver settings) has a 152 x 112 child window, the little monitor. Tunkel
# draws the desktop scaled into it and the fade over that, inside it only; destroying the
# child window ends the process within 1 s.
source "$(dirname "$0")/lib.sh"
# pixel_of PNG X Y: "RRGGBB" of one pixel.
pixel_of() { convert "$1" -format "%[hex:p{$2,$3}]" info:- | cut -c1-6; }
need_tools xdotool import convert compare display
install_scr "${1:-}"
host_window=$(realpath -e "${2:-/nonexistent}" 2>/dev/null || true)
need_file "$host_window"
start_xvfb 640 480
start_wine
convert -size 640x480 gradient:'#ff0000-#0000ff' "$w2e_tmp/desktop.png"
display -window root "$w2e_tmp/desktop.png" >/dev/null 2>&1 || true
# Fade 1 only (a frame closing from the edges), no count-down, black.
printf 'C-1%s-0000000000\r\n' "$(printf '0%.0s' $(seq 29))" >"$scr.CFG"
: >"$scr_dir/tunkel.scr_Ablauf.txt"

cp "$host_window" "$w2e_tmp/host_window.exe"
handle_file="$w2e_tmp/handle.txt"
(cd "$w2e_tmp" && exec wine host_window.exe handle.txt </dev/null >>"$w2e_tmp/host.log" 2>&1) &
w2e_pids+=($!)
wait_window '^host_window$' 20 >/dev/null || fail "no host window"
for _ in $(seq 100); do [[ -s "$handle_file" ]] && break; sleep 0.05; done
handle=$(tr -d '\r\n' <"$handle_file")
[[ "$handle" =~ ^[0-9]+$ ]] || fail "no window handle from the host program: '$handle'"
sleep 0.5
shot "$w2e_tmp/before.png"
# The child: at 50, 40 in the host window at 20, 20.
monitor="152x112+70+60"
[[ "$(pixel_of "$w2e_tmp/before.png" 145 115)" == "FFFFFF" ]] || fail "the little monitor is not white before"

run_scr /p "$handle"
# The desktop scaled into the little monitor: its centre about half red, half blue.
deadline=$(($(now_ms) + 15000))
until [[ "$(pixel_of "$w2e_tmp/now.png" 145 115 2>/dev/null)" =~ ^[78][0-9A-F]00[78][0-9A-F]$ ]]; do
  (($(now_ms) < deadline)) || fail "no desktop picture in the little monitor: $(pixel_of "$w2e_tmp/now.png" 145 115)"
  kill -0 "$scr_pid" 2>/dev/null || fail "tunkel.scr ended"
  sleep 0.2
  shot "$w2e_tmp/now.png"
done
# Then the fade from its edges.
deadline=$(($(now_ms) + 15000))
until [[ "$(pixel_of "$w2e_tmp/now.png" 71 61)" == "000000" ]]; do
  (($(now_ms) < deadline)) || fail "no fade in the little monitor: $(pixel_of "$w2e_tmp/now.png" 71 61)"
  sleep 0.2
  shot "$w2e_tmp/now.png"
done
convert "$w2e_tmp/before.png" -fill black -draw "rectangle 70,60 221,171" "$w2e_tmp/before-out.png"
convert "$w2e_tmp/now.png" -fill black -draw "rectangle 70,60 221,171" "$w2e_tmp/now-out.png"
changed=$(compare -metric AE "$w2e_tmp/before-out.png" "$w2e_tmp/now-out.png" null: 2>&1 || true)
[[ "$changed" == 0 ]] || fail "$changed pixels changed outside the little monitor"
# Wine shows nothing a process draws into another process's child window, so there tunkel.scr
# draws in a popup kept exactly over it: nothing of it may lie anywhere else.
for w in $(xdotool search --onlyvisible --name '^ss$' 2>/dev/null || true); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [[ "$WIDTH"x"$HEIGHT"+"$X"+"$Y" == "$monitor" ]] ||
    fail "tunkel.scr shows a window at ${WIDTH}x$HEIGHT+$X+$Y, not over the little monitor"
done

t0=$(now_ms)
: >"$handle_file.destroy"
wait_exit "$scr_pid" 1 || fail "tunkel.scr still runs 1 s after its window was destroyed"
echo "ended $(($(now_ms) - t0)) ms after the window was destroyed (the host polls every 20 ms)"
: >"$handle_file.quit"
echo "PASS"
