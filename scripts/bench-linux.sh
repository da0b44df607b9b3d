#!/usr/bin/env bash
# Measures one screensaver run of the Linux program on a virtual 1920 x 1080 X display and
# prints what it found:
#   - processor use during the fade: CPU seconds of the process / wall seconds of the run;
#   - processor use while it waits for input after the fade (should be nothing);
#   - time from the start of the process to the first painted frame;
#   - peak resident memory.
# The run has only one fade enabled (default fade 1, the closing frame: 541 steps of 120 ms,
# about 65 s). Usage: bash scripts/bench-linux.sh [FADE] [WIDTHxHEIGHT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fade=${1:-1}
size=${2:-1920x1080}
build=${TUNKEL_BUILD_DIR:-build}

bash scripts/deps.sh
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target tunkel-probe >/dev/null
probe="$root/$build/apps/tunkel-probe"
[[ -x "$probe" ]] || { echo "no $probe: the Qt program did not build" >&2; exit 1; }

tmp=$(mktemp -d)
xvfb_pid="" pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xsetroot -mod 16 16 -fg '#c04020' -bg '#2060a0'

# The program in a folder of its own: settings file with just this fade (count-down on) and
# an empty log file, which switches the log on (its lines tell when the fade is over).
cp "$probe" "$tmp/tunkel"
flags=""
for i in $(seq 23); do if ((i == fade)); then flags+=1; else flags+=0; fi; done
printf 'C-%s1111111-0100000000\r\n' "$flags" >"$tmp/tunkel.CFG"
: >"$tmp/tunkel_Ablauf.txt"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ns() { date +%s%N; }

start=$(now_ns)
"$tmp/tunkel" /S 2>"$tmp/stderr" &
pid=$!
while ! grep -aq 'Tunkel-Ende' "$tmp/tunkel_Ablauf.txt" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the run ended early" >&2; cat "$tmp/stderr" >&2; exit 1; }
  sleep 0.2
done
fade_end=$(now_ns)
fade_cpu=$(cpu_ticks "$pid")
sleep 5  # the program now waits for input
idle_end=$(now_ns)
idle_cpu=$(cpu_ticks "$pid")
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
xdotool key space
wait "$pid" || true
pid=""

mark() { awk -v m="$1-ns" '$1 == m {print $2}' "$tmp/stderr"; }
first=$(mark first-frame)
in_main=$(mark main) qt_ready=$(mark qapplication) backend_ready=$(mark backend)
steps=$(grep -ao 'Schritt=[0-9]*/[0-9]*' "$tmp/tunkel_Ablauf.txt" | tail -n1 | cut -d/ -f2)
awk -v s="$start" -v fe="$fade_end" -v fc="$fade_cpu" -v ie="$idle_end" -v ic="$idle_cpu" \
  -v t="$ticks" -v ff="${first:-0}" -v kb="$peak_kb" -v fade="$fade" -v size="$size" \
  -v n="${steps:-?}" -v m="${in_main:-0}" -v q="${qt_ready:-0}" -v b="${backend_ready:-0}" \
  -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
  wall = (fe - s) / 1e9; cpu = fc / t
  printf "screensaver run of fade %s (%s steps) at %s on Xvfb\n", fade, n, size
  printf "  fade: %.2f CPU s over %.2f wall s = %.1f %% of one core\n", cpu, wall, 100 * cpu / wall
  printf "  waiting for input: %.3f CPU s over %.2f wall s = %.1f %% of one core\n", (ic - fc) / t, (ie - fe) / 1e9, 100 * ((ic - fc) / t) / ((ie - fe) / 1e9)
  if (ff > 0) {
    printf "  start to first painted frame: %.0f ms", (ff - s) / 1e6
    printf " (main %.0f, Qt ready %.0f, backend ready %.0f ms)\n", (m - s) / 1e6, (q - s) / 1e6, (b - s) / 1e6
  } else print "  start to first painted frame: not reported"
  printf "  peak resident memory: %.1f MB\n", kb / 1024
  printf "  (machine load average at the end: %s)\n", load
}'
