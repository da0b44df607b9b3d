#!/usr/bin/env bash
# Without a display that answers: /S and the settings window say which display they tried in
# one line and end with status 1; /P still ends at once with status 0 (and logs its start);
# --help, -h and --version print and end with status 0, leaving the run log alone.
# A server that accepts the connection and never answers is given up after 5 s.
source "$(dirname "$0")/lib.sh"
need_tools python3
install_program "${1:-}"
: >"${prog}_Ablauf.txt"

# expect_failure LABEL PATTERN ARG...: status 1 and exactly one line on stderr matching PATTERN.
expect_failure() {
  local label=$1 pattern=$2
  shift 2
  local status=0
  timeout 20 "$prog" "$@" 2>"$e2e_tmp/err" || status=$?
  ((status == 1)) || fail "$label: exit status $status, expected 1 ($(cat "$e2e_tmp/err"))"
  grep -v '^QStandardPaths' "$e2e_tmp/err" >"$e2e_tmp/lines" || true
  [[ $(wc -l <"$e2e_tmp/lines") -eq 1 ]] || fail "$label: stderr was: $(cat "$e2e_tmp/err")"
  grep -q -- "$pattern" "$e2e_tmp/lines" || fail "$label: stderr was: $(cat "$e2e_tmp/lines")"
}

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
echo "an earlier run" >"${prog}_Ablauf.txt"
for args in "--help /S" "-h" "--version"; do
  status=0
  # shellcheck disable=SC2086
  timeout 10 "$prog" $args >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
  ((status == 0)) || fail "$args: exit status $status ($(cat "$e2e_tmp/err"))"
  if [[ $args == --version ]]; then
    grep -qx 'tunkel [0-9][0-9.]*' "$e2e_tmp/out" || fail "--version printed: $(cat "$e2e_tmp/out")"
  else
    for word in 'Usage: tunkel' '/S' '/P' 'tunkel.CFG' 'tunkel_Ablauf.txt' 'XDG_CONFIG_HOME' \
      'DISPLAY' 'HOME' '!_Tunkel.BMP'; do
      grep -qF -- "$word" "$e2e_tmp/out" || fail "$args: the usage lacks $word: $(cat "$e2e_tmp/out")"
    done
  fi
  [[ $(cat "${prog}_Ablauf.txt") == "an earlier run" ]] || fail "$args touched the run log"
done
: >"${prog}_Ablauf.txt"
expect_failure "/S, no DISPLAY" "DISPLAY is not set" /S
expect_failure "settings, no DISPLAY" "DISPLAY is not set"
status=0
timeout 10 "$prog" /P || status=$?
((status == 0)) || fail "/P without a display: exit status $status"
grep -q "Start-Parameter = /P" "${prog}_Ablauf.txt" || fail "/P without a display: no log start"

# A display number nobody serves.
DISPLAY=:$((200 + RANDOM % 300)) expect_failure "/S, no server" "cannot open X display :" /S

# A listener that accepts the connection (the kernel does, from its backlog) and never
# answers: the program gives up after its 5 s.
port_file="$e2e_tmp/port"
python3 - "$port_file" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
time.sleep(60)
PY
e2e_pids+=($!)
for _ in $(seq 100); do [[ -s "$port_file" ]] && break; sleep 0.05; done
port=$(cat "$port_file")
start=$(date +%s%N)
# X display N over TCP is port 6000 + N: take a display number whose port is the listener's
# when it is in reach, otherwise skip this part.
if ((port > 6000)); then
  DISPLAY=127.0.0.1:$((port - 6000)) expect_failure "/S, silent server" "no answer within 5 s" /S
  took=$((($(date +%s%N) - start) / 1000000))
  ((took >= 4500 && took < 9000)) || fail "/S, silent server: gave up after $took ms"
fi
echo "PASS"
