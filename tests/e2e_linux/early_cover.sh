#!/usr/bin/env bash
# A /S run's first picture is up before Qt is: a window over the whole screen that shows the
# screen as it was before the start, pixel for pixel, and that goes once the screensaver window shows. On a
# plain X server and under a compositing manager (xcompmgr), where a window is drawn from a
# picture of its own. The desktop is a window over a plain green root, so a cover that showed
# the root alone differs everywhere.
#   early_cover.sh PROGRAM PROBE   (PROBE: early_cover_probe)
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xwininfo xsetroot display convert compare
install_program "${1:-}"
probe=${2:-}
[[ -x "$probe" ]] || { echo "SKIP: no early_cover_probe"; exit $SKIP; }
settings_line 1 0000 >"$prog.CFG" # count-down off

# check_cover NAME [COMPOSITOR...]
check_cover() {
  local name=$1 w=1366 h=768
  shift
  start_xvfb "$w" "$h"
  e2e_pids+=("$xvfb_pid")
  xsetroot -solid '#00ff00'
  if (($#)); then
    "$@" &
    e2e_pids+=($!)
    sleep 0.5
  fi
  convert -size "${w}x$h" xc: -seed 11 +noise Random -depth 8 "$e2e_tmp/desktop.png"
  display -geometry +0+0 "$e2e_tmp/desktop.png" &
  e2e_pids+=($!)
  wait_window '^ImageMagick' 10 >/dev/null || fail "$name: the desktop window did not show"
  sleep 1
  shot "$e2e_tmp/before.png"
  (($(convert "$e2e_tmp/before.png" -format '%k' info:) > 1000)) ||
    fail "$name: the desktop window does not show the test picture"

  coproc watch { "$probe" "$e2e_tmp/cover.ppm"; }
  local line
  read -r -t 10 line <&"${watch[0]}" && [[ $line == ready ]] || fail "$name: the probe did not start"
  "$prog" /S &
  local pid=$!
  e2e_pids+=("$pid")
  local cover=""
  read -r -t 15 cover <&"${watch[0]}" || true
  [[ -n "$cover" ]] || fail "$name: no early cover was mapped"
  local diff
  diff=$(differing_pixels "$e2e_tmp/before.png" "$e2e_tmp/cover.ppm")
  [[ "$diff" == 0 ]] || fail "$name: the early cover differs from the desktop in $diff pixels"

  wait_window '^ss$' 10 >/dev/null || fail "$name: no screensaver window"
  local deadline=$(($(now_ms) + 5000))
  while xwininfo -id "$cover" 2>/dev/null | grep -q 'IsViewable'; do
    (($(now_ms) < deadline)) || fail "$name: the early cover is still up under the screensaver window"
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}

check_cover "plain X server"
if command -v xcompmgr >/dev/null; then
  check_cover "xcompmgr" xcompmgr
else
  echo "note: no xcompmgr, the compositing case is left out"
fi
echo "PASS"
