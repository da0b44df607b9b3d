#!/usr/bin/env bash
# The X server's own screen saver (xset s 5) does not come on while a fade runs, and does
# once the fade is over and the program waits for input; one that is on already when the
# program starts (xss-lock starts its notifier then) stays on. The state is read with
# MIT-SCREEN-SAVER by the helper in $2. Without the program the saver does come on, so
# the check can fail.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xset
install_program "${1:-}"
state_tool=${2:-}
[[ -x "$state_tool" ]] || { echo "SKIP: no screen saver state helper"; exit $SKIP; }
start_xvfb 320 240
settings_line 1 0000 >"$prog.CFG"  # fade 1: 121 steps, about 14.5 s here; no count-down
state() { "$state_tool" | cut -d' ' -f1; }

# wait_state STATE SECONDS: true once the saver is in STATE.
wait_state() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while (($(now_ms) < deadline)); do
    [[ $(state) == "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}

xset s 5 0
xset s reset
[[ $(state) == off ]] || fail "the saver is $(state) after a reset"
wait_state on 8 || fail "without the program the saver did not come on: $(state)"
echo "without the program: on after $("$state_tool" | cut -d' ' -f2) ms idle"

xset s reset
"$prog" /S &
pid=$!
e2e_pids+=("$pid")
start=$(now_ms)
# The fade lasts about 14.5 s: 12 s of it are watched, more than twice the saver's timeout.
while (($(now_ms) - start < 12000)); do
  s=$(state)
  [[ $s == off ]] || fail "the saver is $s $(($(now_ms) - start)) ms into the fade"
  kill -0 "$pid" 2>/dev/null || fail "the program ended during the fade"
  sleep 0.25
done
# After the fade (about 14.5 s) the program waits for input and leaves the saver alone.
wait_state on 12 || fail "the saver did not come on after the fade: $(state)"
echo "after the fade: on $(($(now_ms) - start)) ms after the start"
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
kill -TERM "$pid"
ends_within "$pid" 1000 || fail "SIGTERM did not end the run"

# A saver that is on when the program starts stays on through the fade.
xset s activate
wait_state on 2 || fail "xset s activate: $(state)"
"$prog" /S &
pid=$!
e2e_pids+=("$pid")
start=$(now_ms)
while (($(now_ms) - start < 4000)); do
  s=$(state)
  [[ $s == on ]] || fail "the program switched the running saver $s ($(($(now_ms) - start)) ms)"
  sleep 0.25
done
kill -TERM "$pid"
ends_within "$pid" 1000 || fail "SIGTERM did not end the second run"
echo "PASS"
