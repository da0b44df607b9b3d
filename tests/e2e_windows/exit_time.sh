#!/usr/bin/env bash
# How soon input ends tunkel.scr under Wine: the time from a key (and a one-pixel mouse move)
# to the screensaver window's going and to the process's end, and from Escape to the settings
# window's going; beside them a minimal Win32 program that quits on a key (tests/win32/
# quit_on_key), under the same Wine. Wine treats a full-screen or framed window as one for the
# window manager and, with none running (Xvfb), waits up to 2 s for it to confirm every window
# hidden; these runs have that on (the other tests switch it off), for copies of the programs
# under names of their own, so no other test's runs are touched.
# tunkel.scr must be gone within 300 ms.
source "$(dirname "$0")/lib.sh"
need_tools xdotool xwininfo
install_scr "${1:-}"
quit_on_key=$(realpath -e "${2:-/nonexistent}" 2>/dev/null || true)
need_file "$quit_on_key"
start_xvfb 640 480
start_wine
cp "$quit_on_key" "$w2e_tmp/quit_on_key_wm.exe"
cp "$scr" "$scr_dir/tunkel_wm.scr"
# The setting goes again at the end, failure or not (the wineserver is still up then).
forget_wm_mode() {
  local exe
  for exe in tunkel_wm.scr quit_on_key_wm.exe; do
    wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$exe" /f </dev/null >/dev/null 2>&1 || true
  done
  w2e_cleanup
}
trap forget_wm_mode EXIT
for exe in tunkel_wm.scr quit_on_key_wm.exe; do
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\X11 Driver" /v Managed /d Y /f \
    </dev/null >/dev/null 2>&1 || fail "cannot set the window-manager mode for $exe"
done

# time_exit DIR PROGRAM WINDOW-REGEX INPUT ARGS...: starts the program, waits for its window,
# gives the input ("key K" or "move"), prints "<window gone ms> <process ended ms>".
time_exit() {
  local dir=$1 prog=$2 name=$3 input=$4 pid id t0 t gone="" ended="" info
  shift 4
  (cd "$dir" && exec wine "$prog" "$@" </dev/null >>"$w2e_tmp/scr.log" 2>&1) &
  pid=$!
  w2e_pids+=("$pid")
  id=$(wait_window "$name" 20) || fail "no window of $prog"
  sleep 1.5
  if [[ $input == move ]]; then
    xdotool mousemove 300 200
    sleep 0.5
    t0=$(now_ms)
    xdotool mousemove 301 200
  else
    t0=$(now_ms)
    xdotool key "${input#key }"
  fi
  while :; do
    t=$(now_ms)
    if [[ -z "$gone" ]]; then
      info=$(xwininfo -id "$id" 2>/dev/null || true)
      grep -q IsViewable <<<"$info" || gone=$((t - t0))
    fi
    [[ -z "$ended" ]] && ! kill -0 "$pid" 2>/dev/null && ended=$((t - t0))
    [[ -n "$gone" && -n "$ended" ]] && break
    ((t - t0 < 10000)) || fail "$prog still there 10 s after the input"
    sleep 0.005
  done
  wait "$pid" 2>/dev/null || true
  echo "$gone $ended"
}

report() {
  echo "$1: window gone after $2 ms, process ended after $3 ms"
}

read -r gone ended < <(time_exit "$w2e_tmp" quit_on_key_wm.exe '^quit_on_key$' "key a")
report "minimal program, quits on a key" "$gone" "$ended"
read -r gone ended < <(time_exit "$w2e_tmp" quit_on_key_wm.exe '^quit_on_key$' "key a" --exit-at-once)
report "minimal program, ends its process on the key" "$gone" "$ended"

failures=""
check() {
  report "$1" "$2" "$3"
  (($2 <= 300 && $3 <= 300)) || failures+=" $1"
}
read -r gone ended < <(time_exit "$scr_dir" tunkel_wm.scr '^ss$' "key a" /S)
check "tunkel.scr /S, a key" "$gone" "$ended"
read -r gone ended < <(time_exit "$scr_dir" tunkel_wm.scr '^ss$' move /S)
check "tunkel.scr /S, a one-pixel mouse move" "$gone" "$ended"
read -r gone ended < <(time_exit "$scr_dir" tunkel_wm.scr '^Tunkel-Bildschirmschoner' "key Escape")
check "tunkel.scr settings window, Escape" "$gone" "$ended"
[[ -z "$failures" ]] || fail "not gone within 300 ms:$failures"
echo "PASS"
