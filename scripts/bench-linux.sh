#!/usr/bin/env bash
# Measures screensaver runs of the Linux program on virtual X displays (Xvfb), and of
# tunkel.scr under Wine where the Windows build has made it, and prints:
#   - start (the exec of the program) to first frame at 1920 x 1080 and 3840 x 2160 (the best
#     of 3 starts each), beside the time the screen copy alone took in the same start, and when
#     Qt's screensaver window put the copy over the first frame;
#   - processor use during the fade (first step to last) for fades 1, 8, 15 and 21 at both
#     sizes, the program's and the X server's, and while the program waits after the fade;
#   - peak resident memory at 3840 x 2160 against the same program's peak at 320 x 240 (the
#     baseline), and the difference in frames of 3840 x 2160 x 4 bytes;
#   - the same figures for tunkel.scr under Wine (fade 1 at both sizes; no targets).
# The fade runs go in parallel, each on an X server of its own (a fade takes 65 to 220 s).
#
# Usage: bash scripts/bench-linux.sh [--fades "1 8 15 21"] [--sizes "1920x1080 3840x2160"]
#   TUNKEL_BUILD_DIR  the Linux build to use (default build; tunkel-probe is built there)
#   TUNKEL_PROBE      measure this tunkel-probe instead (an older build, say)
#   TUNKEL_SCR        measure this tunkel.scr under Wine (default build-win/apps/tunkel.scr;
#                     "none" leaves Wine out); the Wine prefix is $TUNKEL_E2E_WINEPREFIX, else
#                     $TUNKEL_WINEPREFIX-e2e, else ~/.cache/tunkel-wine-e2e (the Windows tests')
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fades="1 8 15 21"
sizes="1920x1080 3840x2160"
while (($#)); do
  case $1 in
    --fades) fades=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    *) echo "usage: $0 [--fades \"N ...\"] [--sizes \"WxH ...\"]" >&2; exit 2 ;;
  esac
done
build=${TUNKEL_BUILD_DIR:-build}

if [[ -n "${TUNKEL_PROBE:-}" ]]; then
  probe=$TUNKEL_PROBE
else
  bash scripts/deps.sh
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j 4 --target tunkel-probe >/dev/null
  probe="$root/$build/apps/tunkel-probe"
fi
[[ -x "$probe" ]] || { echo "no $probe: the Qt program did not build" >&2; exit 1; }
scr=${TUNKEL_SCR:-$root/build-win/apps/tunkel.scr}
[[ "$scr" == none || ! -f "$scr" ]] && scr=""
command -v wine >/dev/null || scr=""

tmp=$(mktemp -d)
pids=()
cleanup() {
  set +e
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)
now_ns() { date +%s%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# start_x DIR WxH: a private X server with a patterned desktop; sets x_pid and DISPLAY.
start_x() {
  : >"$1/display"
  Xvfb -displayfd 3 -screen 0 "${2}x24" -noreset -nolisten tcp 3>"$1/display" 2>/dev/null &
  x_pid=$!
  for _ in $(seq 200); do [[ -s "$1/display" ]] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$1/display")"
  export XDG_RUNTIME_DIR="$1/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  xsetroot -mod 16 16 -fg '#c04020' -bg '#2060a0'
}

# settings FILE FADE: only this fade enabled, count-down on.
settings() {
  local flags="" i
  for i in $(seq 23); do if ((i == $2)); then flags+=1; else flags+=0; fi; done
  printf 'C-%s1111111-0100000000\r\n' "$flags" >"$1"
}

# fade_run OUT FADE WxH [scr]: one whole fade; writes key=value lines to OUT.
fade_run() (
  local out=$1 fade=$2 size=$3 kind=${4:-linux} dir
  dir=$(mktemp -d "$tmp/run.XXXXXX")
  local x_pid="" pid="" ws_pid=""
  # Without errexit: a kill of a process that has ended already must not skip the others.
  # A Wine run leaves the prefix's own processes (services, explorer, ...) behind: its server
  # ends them all before it is stopped.
  trap 'set +e; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "$ws_pid" ]] && { wineserver -k 2>/dev/null; kill "$ws_pid" 2>/dev/null; }; [[ -n "$x_pid" ]] && kill "$x_pid" 2>/dev/null; wait 2>/dev/null' EXIT
  trap 'exit 1' TERM INT
  start_x "$dir" "$size"
  local log
  if [[ $kind == linux ]]; then
    cp "$probe" "$dir/tunkel"
    settings "$dir/tunkel.CFG" "$fade"
    log="$dir/tunkel_Ablauf.txt"
    : >"$log"
    "$dir/tunkel" /S 2>"$dir/stderr" &
    pid=$!
  else
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    setsid wineserver -f -p </dev/null >/dev/null 2>&1 &
    ws_pid=$!
    wine wineboot </dev/null >/dev/null 2>&1 || true
    cp "$scr" "$dir/tunkel.scr"
    settings "$dir/tunkel.scr.CFG" "$fade"
    log="$dir/tunkel.scr_Ablauf.txt"
    : >"$log"
    (cd "$dir" && exec wine tunkel.scr /S </dev/null >"$dir/stderr" 2>&1) &
    pid=$!
  fi
  local start first="" begin="" begin_cpu=0 begin_x=0
  start=$(now_ns)
  while ! grep -aq 'Tunkel-Ende' "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "error=the run ended early" >"$out"; exit 0; }
    if [[ -z "$first" && $kind != linux ]] &&
      xdotool search --onlyvisible --name '^ss$' >/dev/null 2>&1; then
      first=$(now_ns)
    fi
    if [[ -z "$begin" ]] && grep -aq 'Tunkel-Anfang' "$log" 2>/dev/null; then
      begin=$(now_ns) begin_cpu=$(cpu_ticks "$pid") begin_x=$(cpu_ticks "$x_pid")
    fi
    sleep 0.05
  done
  local end end_cpu end_x
  end=$(now_ns) end_cpu=$(cpu_ticks "$pid") end_x=$(cpu_ticks "$x_pid")
  sleep 5  # the program now waits for input
  local idle_end idle_cpu
  idle_end=$(now_ns) idle_cpu=$(cpu_ticks "$pid")
  {
    echo "fade=$fade size=$size kind=$kind"
    echo "start=$start first=${first:-0} begin=$begin end=$end idle_end=$idle_end"
    echo "begin_cpu=$begin_cpu end_cpu=$end_cpu idle_cpu=$idle_cpu begin_x=$begin_x end_x=$end_x"
    echo "peak_kb=$(peak_kb "$pid")"
    echo "steps=$(grep -ao 'Schritt=[0-9]*/[0-9]*' "$log" | tail -n1 | cut -d/ -f2)"
  } | tr ' ' '\n' >"$out"
  xdotool key space
)

# first_frame OUT WxH: three starts of the Linux program; the one with the soonest first frame.
first_frame() (
  local out=$1 size=$2 dir x_pid="" pid=""
  dir=$(mktemp -d "$tmp/first.XXXXXX")
  trap 'set +e; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "$x_pid" ]] && kill "$x_pid" 2>/dev/null; wait 2>/dev/null' EXIT
  trap 'exit 1' TERM INT
  start_x "$dir" "$size"
  cp "$probe" "$dir/tunkel"
  settings "$dir/tunkel.CFG" 1
  local best="" n start
  for n in 1 2 3; do
    # The start is taken in the process that then becomes the program, just before its exec:
    # the shell's own forks (of date, of the program) are not the program's time.
    (
      t=${EPOCHREALTIME//[!0-9]/}
      echo "${t}000" >"$dir/start.$n"
      exec "$dir/tunkel" /S 2>"$dir/stderr.$n"
    ) &
    pid=$!
    for _ in $(seq 200); do grep -q '^window-frame-ns' "$dir/stderr.$n" && break; sleep 0.05; done
    sleep 0.1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    mark() { awk -v m="$1-ns" '$1 == m {print $2}' "$dir/stderr.$n"; }
    local ff copy0 copy1 qt_frame
    ff=$(mark first-frame) copy0=$(mark copy-begin) copy1=$(mark copy-end)
    # The first frame is the early cover's, up before Qt; Qt's screensaver window shows the
    # copy over it later (without an early cover its picture is the first frame).
    qt_frame=$(mark window-frame)
    [[ -n "$ff" && -n "$qt_frame" ]] || continue
    start=$(cat "$dir/start.$n")
    local ms copy_ms="" main_ms qt_ms
    ms=$(((ff - start) / 1000000))
    [[ -n "$copy0" && -n "$copy1" ]] && copy_ms=$(awk -v a="$copy0" -v b="$copy1" 'BEGIN {printf "%.1f", (b - a) / 1e6}')
    main_ms=$((($(mark main) - start) / 1000000)) qt_ms=$((($(mark qapplication) - start) / 1000000))
    local backend_ms after_ms="" window_ms module_ms
    backend_ms=$((($(mark backend) - start) / 1000000)) module_ms=$((($(mark module) - start) / 1000000))
    window_ms=$(((qt_frame - start) / 1000000))
    [[ -n "$copy1" ]] && after_ms=$(awk -v a="$copy1" -v b="$qt_frame" 'BEGIN {printf "%.1f", (b - a) / 1e6}')
    if [[ -z "$best" ]] || ((ms < best)); then
      best=$ms
      printf 'first=%s\ncopy=%s\nmain=%s\nmodule=%s\nqt=%s\nbackend=%s\nwindow=%s\nafter=%s\n' \
        "$ms" "${copy_ms:-}" "$main_ms" "$module_ms" "$qt_ms" "$backend_ms" "$window_ms" "$after_ms" >"$out"
    fi
  done
  [[ -n "$best" ]] || echo "first=" >"$out"
)

echo "measuring $probe${scr:+ and $scr under Wine}" >&2
# Start-up first, one at a time, before the machine carries the fade runs.
for size in $sizes; do first_frame "$tmp/first-$size" "$size"; done
fade_run "$tmp/fade-base" 1 320x240 &
pids+=($!)
for size in $sizes; do
  for fade in $fades; do
    fade_run "$tmp/fade-$fade-$size" "$fade" "$size" &
    pids+=($!)
  done
done
if [[ -n "$scr" ]]; then
  if [[ -n "${TUNKEL_E2E_WINEPREFIX:-}" ]]; then
    export WINEPREFIX=$TUNKEL_E2E_WINEPREFIX
  elif [[ -n "${TUNKEL_WINEPREFIX:-}" ]]; then
    export WINEPREFIX=$TUNKEL_WINEPREFIX-e2e
  else
    export WINEPREFIX=${XDG_CACHE_HOME:-$HOME/.cache}/tunkel-wine-e2e
  fi
  mkdir -p "$WINEPREFIX"
  # One Wine run after the other: they share the prefix.
  (for size in $sizes; do fade_run "$tmp/wine-1-$size" 1 "$size" scr; done) &
  pids+=($!)
fi
for p in "${pids[@]}"; do wait "$p" || true; done
pids=()

val() { awk -F= -v k="$2" '$1 == k {print $2}' "$1" 2>/dev/null; }
frame_mb() { awk -v s="$1" 'BEGIN {split(s, d, "x"); printf "%.1f", d[1] * d[2] * 4 / 1048576}'; }
report_fade() {
  local f=$1
  if [[ -n "$(val "$f" error)" ]]; then
    echo "  $(basename "$f"): $(val "$f" error)"
    return
  fi
  awk -v t="$ticks" -v fade="$(val "$f" fade)" -v size="$(val "$f" size)" -v n="$(val "$f" steps)" \
    -v b="$(val "$f" begin)" -v e="$(val "$f" end)" -v ie="$(val "$f" idle_end)" \
    -v bc="$(val "$f" begin_cpu)" -v ec="$(val "$f" end_cpu)" -v ic="$(val "$f" idle_cpu)" \
    -v bx="$(val "$f" begin_x)" -v ex="$(val "$f" end_x)" -v kb="$(val "$f" peak_kb)" 'BEGIN {
    wall = (e - b) / 1e9; idle = (ie - e) / 1e9
    printf "  fade %2s at %-9s (%4s steps): %5.2f %% of a core during the fade (X server %5.2f %%), %4.2f %% waiting; peak %6.1f MB\n",
      fade, size, n, 100 * (ec - bc) / t / wall, 100 * (ex - bx) / t / wall, 100 * (ic - ec) / t / idle, kb / 1024
  }'
}

echo
echo "Linux program ($probe) on Xvfb"
echo "start to first frame (best of 3 starts):"
for size in $sizes; do
  f="$tmp/first-$size"
  if [[ -z "$(val "$f" first)" ]]; then
    echo "  $size: no first frame reported"
  else
    copy=$(val "$f" copy)
    echo "  $size: $(val "$f" first) ms (screen copy alone ${copy:-not reported}${copy:+ ms}; main $(val "$f" main) ms, Qt loaded $(val "$f" module) ms, Qt ready $(val "$f" qt) ms, backend ready $(val "$f" backend) ms, Qt's window with the copy $(val "$f" window) ms, copy end to it $(val "$f" after) ms)"
  fi
done
echo "processor use:"
report_fade "$tmp/fade-base"
for size in $sizes; do for fade in $fades; do report_fade "$tmp/fade-$fade-$size"; done; done
echo "peak resident memory:"
base=$(val "$tmp/fade-base" peak_kb)
for size in $sizes; do
  [[ $size == 320x240 ]] && continue
  max=0
  for fade in $fades; do
    kb=$(val "$tmp/fade-$fade-$size" peak_kb)
    [[ -n "$kb" ]] && ((kb > max)) && max=$kb
  done
  awk -v b="${base:-0}" -v m="$max" -v s="$size" -v fm="$(frame_mb "$size")" 'BEGIN {
    printf "  %s: %.1f MB (the highest of its fade runs), baseline at 320x240 %.1f MB: baseline + %.2f frames of %.1f MB\n",
      s, m / 1024, b / 1024, (m - b) / 1024 / fm, fm
  }'
done
if [[ -n "$scr" ]]; then
  echo
  echo "tunkel.scr under Wine on Xvfb (fade 1; the program's process; first frame = its window mapped)"
  for size in $sizes; do
    f="$tmp/wine-1-$size"
    report_fade "$f"
    s=$(val "$f" start) ff=$(val "$f" first)
    [[ -n "$ff" && "$ff" != 0 ]] && echo "    start to its window on screen: $(((ff - s) / 1000000)) ms"
  done
fi
echo "(machine load average at the end: $(cut -d' ' -f1 /proc/loadavg))"
