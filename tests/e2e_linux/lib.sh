# Shared by the end-to-end scripts (sourced): a private Xvfb, the program in a folder of its
# own (its settings file and log live beside it), screenshots and input.
source "$(dirname "${BASH_SOURCE[0]}")/../common/xvfb.sh"
set -euo pipefail

SKIP=77
e2e_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tunkel-e2e.XXXXXX")
e2e_pids=()
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No session bus: without one, Qt would autolaunch a D-Bus daemon per display (dbus-x11),
# which outlives the program and keeps strace, and the test, waiting for it.
export DBUS_SESSION_BUS_ADDRESS=disabled:
xvfb_pid=""

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  if [[ -n "${E2E_KEEP:-}" ]]; then echo "kept: $e2e_tmp"; else rm -rf "$e2e_tmp"; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# need_tools TOOL...: skips the test when one is missing.
need_tools() {
  local t
  for t in "$@"; do
    if ! command -v "$t" >/dev/null; then
      echo "SKIP: $t is not installed"
      exit $SKIP
    fi
  done
}

# install_program PATH: copies the program into the test folder; sets $prog.
install_program() {
  if [[ -z "${1:-}" || ! -x "$1" ]]; then
    echo "SKIP: the tunkel program is not built"
    exit $SKIP
  fi
  prog="$e2e_tmp/tunkel"
  cp "$1" "$prog"
}

# start_xvfb W H [XVFB_ARG...]: a server on a free display (-displayfd), kept alive between
# clients.
start_xvfb() {
  start_xvfb_in "$e2e_tmp" "$@"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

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

# window_gone REGEX [SECONDS]: true once no visible window matches.
window_gone() {
  local deadline=$(($(now_ms) + ${2:-5} * 1000))
  while (($(now_ms) < deadline)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

# geometry ID: "X Y W H" of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

shot() { import -window root "$1"; }

# differing_pixels A B [CROP]: how many pixels differ (CROP: WxH+X+Y of both).
differing_pixels() {
  local a=$1 b=$2
  if [[ -n "${3:-}" ]]; then
    convert "$1" -crop "$3" +repage "$e2e_tmp/crop_a.png"
    convert "$2" -crop "$3" +repage "$e2e_tmp/crop_b.png"
    a="$e2e_tmp/crop_a.png" b="$e2e_tmp/crop_b.png"
  fi
  compare -metric AE "$a" "$b" null: 2>&1 || true
}

# colours FILE: the distinct colours of a picture, one "#RRGGBB" a line.
colours() {
  convert "$1" -format '%c' histogram:info:- | grep -o '#[0-9A-Fa-f]\{6\}' | sort -u
}

# pixel FILE X Y: "#RRGGBB" of one pixel.
pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info:- | cut -c1-6 | sed 's/^/#/'
}

# ends_within PID MS: true when the process ended within MS milliseconds; sets $status.
ends_within() {
  local pid=$1 deadline=$(($(now_ms) + $2))
  while kill -0 "$pid" 2>/dev/null; do
    if (($(now_ms) > deadline)); then return 1; fi
    sleep 0.01
  done
  status=0
  wait "$pid" || status=$?
  return 0
}

# The settings line that enables only fade N: "C-", 30 flags, "-", four options, "000000".
settings_line() {
  local n=$1 options=$2 flags="" i
  for i in $(seq 23); do if ((i == n)); then flags+=1; else flags+=0; fi; done
  printf 'C-%s1111111-%s000000\r\n' "$flags" "$options"
}
