#!/usr/bin/env bash
# Builds Tunkel and runs it.
#   With a display: the program itself; no argument opens the settings window, and the
#   arguments pass on (bash scripts/run.sh /S runs the screensaver).
#   Without one: a virtual X display (Xvfb) with a sample desktop, a screensaver run
#   (tunkel /S) on it, screenshots of the fade in out/run-linux/, and a key press that ends
#   the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
build=${TUNKEL_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
prog="$root/$build/apps/tunkel"
if [[ ! -x "$prog" ]]; then
  echo "The Linux program did not build ($prog is missing)." >&2
  exit 1
fi

if [[ -n "${WAYLAND_DISPLAY:-}" ]] || { [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; }; then
  exec "$prog" "$@"
fi

# --- no display: show the screensaver on a virtual one
out="$root/out/run-linux"
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
xvfb_pid="" pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

width=800 height=600
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -noreset -nolisten tcp 3>"$tmp/display" \
  2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.05; done
[[ -s "$tmp/display" ]] || { echo "Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "Virtual display $DISPLAY (${width}x$height)"

# A sample desktop: a gradient with a few window-like panels, set as the root background.
convert -size "${width}x$height" gradient:'#1d4e89-#7fb2e5' \
  -fill '#d4d0c8' -draw 'rectangle 60,50 430,330' -fill '#0a246a' -draw 'rectangle 60,50 430,70' \
  -fill '#ffffff' -draw 'rectangle 70,80 420,320' \
  -fill '#d4d0c8' -draw 'rectangle 380,220 740,540' -fill '#0a246a' -draw 'rectangle 380,220 740,240' \
  -fill '#ffe9a8' -draw 'rectangle 390,250 730,530' \
  -fill '#c0c0c0' -draw 'rectangle 0,570 800,600' "$tmp/desktop.png"
display -window root "$tmp/desktop.png" || true  # sets the background, then reports 1
import -window root "$out/00-desktop.png"

# The settings beside the program choose the fade (no settings file: any of the 23).
"$prog" /S &
pid=$!
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^ss$' >/dev/null 2>&1 && break
  sleep 0.05
done
elapsed=0
for at in 1 3 6 10 15 20; do
  sleep $((at - elapsed))
  elapsed=$at
  import -window root "$out/$(printf '%02d' "$at")s.png"
done
xdotool key space
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
  echo "The screensaver did not end on a key press." >&2
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
echo "tunkel /S ended with status $status after the key press."
echo "Screenshots: $out/ (00-desktop.png is the desktop; 01s.png ... 20s.png the fade after 1 to 20 s)"
