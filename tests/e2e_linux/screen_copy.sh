#!/usr/bin/env bash
# The first picture of a /S run is the desktop as it was, pixel for pixel, on a screen of an
# odd width whose every pixel differs from its neighbours (a row or a column out of place
# shows): with the X server's shared memory, where the copy lands in the shared picture, and
# without it, where the toolkit grabs the screen.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xwininfo xsetroot display import convert compare
install_program "${1:-}"
settings_line 1 0000 >"$prog.CFG" # count-down off: the first picture is the bare desktop

# check_copy W H [XVFB_ARG...]
check_copy() {
  local w=$1 h=$2 name="$1x$2${3:+ $*}"
  start_xvfb "$@"
  e2e_pids+=("$xvfb_pid")
  convert -size "${w}x$h" xc: -seed 7 +noise Random -depth 8 "$e2e_tmp/desktop.png"
  display -window root "$e2e_tmp/desktop.png" || true # it reports 1 once the root shows it
  shot "$e2e_tmp/before.png"
  [[ "$(differing_pixels "$e2e_tmp/desktop.png" "$e2e_tmp/before.png")" == 0 ]] ||
    fail "$name: the desktop does not show the test picture"

  "$prog" /S &
  local pid=$!
  e2e_pids+=("$pid")
  wait_window '^ss$' 10 >/dev/null || fail "$name: no screensaver window"
  # The desktop changes under the window; the window keeps showing the copy made at start.
  xsetroot -solid '#00ff00'
  sleep 0.5
  shot "$e2e_tmp/first.png"
  # Fade 1 closes in from the edges: its first steps stay outside the middle three fifths.
  local middle="$((w * 3 / 5))x$((h * 3 / 5))+$((w / 5))+$((h / 5))" diff
  diff=$(differing_pixels "$e2e_tmp/desktop.png" "$e2e_tmp/first.png" "$middle")
  [[ "$diff" == 0 ]] || fail "$name: the first picture differs from the desktop in $diff pixels"

  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}

check_copy 1366 768
check_copy 1366 768 -extension MIT-SHM
echo "PASS"
