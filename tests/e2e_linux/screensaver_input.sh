#!/usr/bin/env bash
# What ends a /S run at once (status 0 within 0.5 s): a key, a modifier key alone, a mouse
# move by one pixel. And /P ends at once without any window.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool
install_program "${1:-}"
start_xvfb 320 240
settings_line 1 0100 >"$prog.CFG"

for input in "key a" "key shift" "key ctrl" "move"; do
  "$prog" /S &
  pid=$!
  e2e_pids+=("$pid")
  wait_window '^ss$' 10 >/dev/null || fail "$input: no screensaver window"
  sleep 1  # the fade runs
  kill -0 "$pid" 2>/dev/null || fail "$input: the run ended by itself"
  if [[ "$input" == move ]]; then
    eval "$(xdotool getmouselocation --shell)"
    xdotool mousemove $((X + 1)) "$Y"
  else
    xdotool $input
  fi
  ends_within "$pid" 500 || fail "$input: still running 0.5 s later"
  ((status == 0)) || fail "$input: exit status $status"
done

start=$(now_ms)
status=0
timeout 10 "$prog" /P || status=$?
((status == 0)) || fail "/P: exit status $status"
(($(now_ms) - start < 2000)) || fail "/P took $(($(now_ms) - start)) ms"
echo "PASS"
