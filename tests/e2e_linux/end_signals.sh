#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the program as a key or Escape does: during a fade the run
# ends with status 0 within 0.5 s and the run log gets the same lines as after a key; the
# settings window closes with the log ended as after Escape.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool
install_program "${1:-}"
start_xvfb 320 240
settings_line 1 0100 >"$prog.CFG"  # fade 1 (121 steps here, about 14 s), no tint
log="${prog}_Ablauf.txt"

# log_lines FILE: the log without time stamps and CR, and without the lines whose number
# depends on how long the run took (the thumbnail timer's).
log_lines() {
  tr -d '\r' <"$1" | LC_ALL=C sed -e 's/^.\{17\}//' | LC_ALL=C grep -av 'Einstellungen-Timer'
}

# run_until END ARG...: starts the program with ARG... (SIGINT at its default, which bash
# sets to ignored for background jobs), lets it run 1 s, then ENDs it ("key KEY" or "kill
# SIG"). Checks status 0 within 0.5 s; prints how long the end took.
run_until() {
  local how=$1 what=$2 window
  shift 2
  : >"$log"
  env --default-signal=INT "$prog" "$@" &
  pid=$!
  e2e_pids+=("$pid")
  if (($# > 0)); then window='^ss$'; else window='^Tunkel-Bildschirmschoner'; fi
  wait_window "$window" 10 >/dev/null || fail "$how $what: no window"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$how $what: the program ended by itself"
  local start
  start=$(now_ms)
  if [[ $how == key ]]; then xdotool key "$what"; else kill -s "$what" "$pid"; fi
  ends_within "$pid" 500 || fail "$how $what: still running 0.5 s later"
  echo "$how $what ${*:-(settings)}: ended after $(($(now_ms) - start)) ms"
  ((status == 0)) || fail "$how $what: exit status $status"
}

# /S: the log after a key, then after each signal.
run_until key a /S
log_lines "$log" >"$e2e_tmp/key.txt"
grep -q 'Tunkel-Ende' "$e2e_tmp/key.txt" || fail "the key run's log: $(cat -v "$e2e_tmp/key.txt")"
for sig in TERM HUP INT; do
  run_until kill "$sig" /S
  log_lines "$log" >"$e2e_tmp/$sig.txt"
  diff "$e2e_tmp/key.txt" "$e2e_tmp/$sig.txt" >"$e2e_tmp/diff" ||
    fail "SIG$sig: the log differs from the key's: $(cat -v "$e2e_tmp/diff")"
done

# The settings window: the log after Escape, then after SIGTERM.
run_until key Escape
log_lines "$log" >"$e2e_tmp/escape.txt"
tail -n1 "$e2e_tmp/escape.txt" | grep -q 'Programm-Ende' || fail "Escape: $(cat -v "$e2e_tmp/escape.txt")"
run_until kill TERM
log_lines "$log" >"$e2e_tmp/settings-term.txt"
diff "$e2e_tmp/escape.txt" "$e2e_tmp/settings-term.txt" >"$e2e_tmp/diff" ||
  fail "settings, SIGTERM: the log differs from Escape's: $(cat -v "$e2e_tmp/diff")"
echo "PASS"
