# Sourced by the end-to-end libraries: start_xvfb_in DIR W H [XVFB_ARG...] starts a private X
# server on a free display (-displayfd), kept alive between clients, and exports DISPLAY. Sets
# xvfb_pid; reports through the caller's fail().
start_xvfb_in() {
  local dir=$1 fifo="$1/display" w=$2 h=$3
  shift 3
  : >"$fifo"
  Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -noreset -nolisten tcp "$@" 3>"$fifo" \
    2>"$dir/xvfb.log" &
  xvfb_pid=$!
  local i
  for i in $(seq 100); do
    [[ -s "$fifo" ]] && break
    sleep 0.05
  done
  [[ -s "$fifo" ]] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  export DISPLAY=":$(head -n1 "$fifo")"
  unset WAYLAND_DISPLAY
}
