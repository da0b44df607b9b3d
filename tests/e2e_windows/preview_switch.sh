#!/usr/bin/env bash
# tunkel.scr /p 1234 (the control panel's small preview) ends at once, shows no window and
# writes nothing; the lower-case /s is still the screensaver (its window shows, a key ends it).
source "$(dirname "$0")/lib.sh"
need_tools xdotool
install_scr "${1:-}"
start_xvfb 320 240
start_wine

start=$(now_ms)
run_scr /p 1234
wait_exit "$scr_pid" 10 || fail "/p 1234 did not end"
wait "$scr_pid" || fail "/p 1234 ended with exit code $?"
echo "/p 1234 ended after $(($(now_ms) - start)) ms"
xdotool search --onlyvisible --name . >/dev/null 2>&1 && fail "/p showed a window"
[[ -z "$(ls -A "$scr_dir" | grep -v '^tunkel.scr$' || true)" ]] || fail "/p wrote $(ls "$scr_dir")"

run_scr /s
wait_window '^ss$' 20 >/dev/null || fail "/s showed no screensaver window"
sleep 0.5
xdotool key shift
wait_exit "$scr_pid" 10 || fail "/s did not end on a key press"
echo "PASS"
