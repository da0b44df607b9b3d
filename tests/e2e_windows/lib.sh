# Shared by the Windows end-to-end scripts (sourced): the Windows build's programs run under
# Wine on a private Xvfb, in a Wine prefix of these tests' own with its own wineserver.
source "$(dirname "${BASH_SOURCE[0]}")/../common/xvfb.sh"
set -euo pipefail

SKIP=77
w2e_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tunkel-e2e-win.XXXXXX")
w2e_pids=()
xvfb_pid=""
wineserver_pid=""

w2e_cleanup() {
  local pid
  for pid in "${w2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "$wineserver_pid" ]]; then
    kill "$wineserver_pid" 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
  fi
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  # A failed test keeps its folder (screenshots, the program's output) for a look.
  if [[ -n "${E2E_KEEP:-}" || -n "$w2e_failed" ]]; then echo "kept: $w2e_tmp"; else rm -rf "$w2e_tmp"; fi
}
trap w2e_cleanup EXIT

w2e_failed=""
fail() {
  echo "FAIL: $*" >&2
  [[ -s "$w2e_tmp/scr.log" ]] && sed 's/^/  program: /' "$w2e_tmp/scr.log" >&2
  w2e_failed=1
  exit 1
}

skip() {
  echo "SKIP: $*"
  exit $SKIP
}

need_tools() {
  local t
  for t in "$@"; do command -v "$t" >/dev/null || skip "$t is not installed"; done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# need_file PATH: skips when the Windows build has not made it.
need_file() {
  [[ -n "${1:-}" && -f "$1" ]] || skip "${1:-the Windows build} is not built (bash scripts/build-windows.sh)"
}

# start_wine: our own prefix (made on first use: about 10 s) and a wineserver of our own, so
# wine starts take milliseconds and no helper process holds ctest's pipes. The prefix gets
# the fonts Windows has, and Wine draws the window frames itself (Xvfb runs no window
# manager; waiting for one would cost 2 s on every hide).
start_wine() {
  need_tools wine wineserver
  # Beside the build's own prefix when one is named, so two checkouts tested at once keep apart.
  local default_prefix="${XDG_CACHE_HOME:-$HOME/.cache}/tunkel-wine-e2e"
  [[ -n "${TUNKEL_WINEPREFIX:-}" ]] && default_prefix="$TUNKEL_WINEPREFIX-e2e"
  export WINEPREFIX="${TUNKEL_E2E_WINEPREFIX:-$default_prefix}"
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  setsid wineserver -f -p </dev/null >/dev/null 2>&1 &
  wineserver_pid=$!
  if [[ ! -f "$WINEPREFIX/.tunkel-e2e-ready-2" ]]; then
    wine wineboot </dev/null >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 ||
      fail "cannot configure the Wine prefix $WINEPREFIX"
    # The monitors from Xinerama, which Xvfb answers from its RandR monitors: through XRandR
    # Wine sees only Xvfb's one output, however many monitors it is split into.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f </dev/null >/dev/null 2>&1 ||
      fail "cannot configure the Wine prefix $WINEPREFIX"
    : >"$WINEPREFIX/.tunkel-e2e-ready-2"
  else
    wine wineboot </dev/null >/dev/null 2>&1 || true
  fi
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  bash "$here/../../scripts/wine-fonts.sh"
}

# stop_wine: ends the wineserver of start_wine (Wine reads the monitors when it starts, so a
# test that changes them starts Wine again).
stop_wine() {
  if [[ -n "$wineserver_pid" ]]; then
    kill "$wineserver_pid" 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
    wineserver_pid=""
  fi
}

# set_monitors PRIMARY [LEFT RIGHT]: splits the screen into two RandR monitors, by default
# LEFT 600 x 768 at 0, 0 and RIGHT 424 x 500 at 600, 0 of a 1024 x 768 screen (xrandr's
# W/mmxH/mm+X+Y); PRIMARY (LEFT or RIGHT) gets the screen's output. Call it before
# start_wine: Wine reads the monitors when it starts.
set_monitors() {
  need_tools xrandr
  local left_geometry=${2:-600/159x768/203+0+0} right_geometry=${3:-424/112x500/132+600+0}
  xrandr --delmonitor LEFT >/dev/null 2>&1 || true
  xrandr --delmonitor RIGHT >/dev/null 2>&1 || true
  # Xinerama lists the monitors in the order they were made, and Wine takes the first as its
  # primary (at 0, 0 of its virtual screen): the primary is made first.
  if [[ $1 == LEFT ]]; then
    xrandr --setmonitor LEFT "$left_geometry" screen >/dev/null
    xrandr --setmonitor RIGHT "$right_geometry" none >/dev/null
  else
    xrandr --setmonitor RIGHT "$right_geometry" screen >/dev/null
    xrandr --setmonitor LEFT "$left_geometry" none >/dev/null
  fi
  xrandr --output screen --primary
}

# start_xvfb W H: a server on a free display, kept alive between clients.
start_xvfb() {
  need_tools Xvfb
  start_xvfb_in "$w2e_tmp" "$1" "$2"
}

# install_scr PATH: copies tunkel.scr into a folder of its own (its settings file and log
# live beside it); sets $scr and $scr_dir.
install_scr() {
  need_file "${1:-}"
  scr_dir="$w2e_tmp/Tunkel"
  mkdir -p "$scr_dir"
  scr="$scr_dir/tunkel.scr"
  cp "$1" "$scr"
}

# run_scr ARGS...: starts tunkel.scr under Wine in the background; sets $scr_pid.
run_scr() {
  (cd "$scr_dir" && exec wine tunkel.scr "$@" </dev/null >>"$w2e_tmp/scr.log" 2>&1) &
  scr_pid=$!
  w2e_pids+=("$scr_pid")
}

# wait_exit PID SECONDS: true once the process has ended.
wait_exit() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while (($(now_ms) < deadline)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# wait_window REGEX [SECONDS]: prints the id of the first visible window whose name matches.
wait_window() {
  local deadline=$(($(now_ms) + ${2:-10} * 1000)) id
  while (($(now_ms) < deadline)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

shot() { import -window root "$1"; }

# colours PNG: the picture's colour histogram, one "#RRGGBB count" a line.
colours() {
  convert "$1" -format %c histogram:info:- | sed -E 's/^ *([0-9]+):.*(#[0-9A-F]{6}).*/\2 \1/'
}

# settings_frame REGEX: waits (up to 20 s) for a visible window whose name matches to have the
# settings window's size, a client area of 762 x 662 inside Wine's own frame (equal side
# borders, a caption bar on top), and sets $id, $border and $top (the client's origin in the
# window). On a busy machine a window has been seen mapped before it had its final size;
# clicks computed from that size miss.
settings_frame() {
  local deadline=$(($(now_ms) + 20000)) w
  while (($(now_ms) < deadline)); do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      border=$(((WIDTH - 762) / 2))
      top=$((HEIGHT - 662 - border))
      if ((border >= 0 && border < 10 && top > 10 && top < 40)); then
        id=$w
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
