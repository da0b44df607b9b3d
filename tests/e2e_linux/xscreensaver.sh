#!/usr/bin/env bash
# Tunkel as an XScreenSaver hack, run by the real daemon (XScreenSaver 6) on a private Xvfb.
# The daemon refuses to start hacks as root, so it runs as a throw-away user made here and
# removed afterwards (even on failure). ~/.xscreensaver: mode one, the hack "tunkel --root".
# `xscreensaver-command -activate`: the screen shows the desktop first (the screenshot the
# daemon keeps on its window), then the fade, and ends in the fade colour; Tunkel has no window
# of its own above the daemon's; a key ends it, its run log ends with the closing lines, and
# nothing of it is left running. With "two" as second argument: two RandR monitors of
# different sizes, each showing its own part of the desktop, then the fade.
source "$(dirname "$0")/lib.sh"
need_tools xscreensaver xscreensaver-command xdotool xwininfo xprop import convert display \
  useradd userdel runuser xrandr
[[ $(id -u) == 0 ]] || { echo "SKIP: making a throw-away user needs root"; exit $SKIP; }
install_program "${1:-}"
monitors=${2:-one}

user="tunkel-xss-$$"
home="$e2e_tmp/home"
daemon_pid=""
leftovers() { pgrep -u "$user" 2>/dev/null || true; }
xss_cleanup() {
  local pid
  [[ -n "$daemon_pid" ]] && kill "$daemon_pid" 2>/dev/null || true
  for _ in $(seq 50); do [[ -z "$(leftovers)" ]] && break; sleep 0.1; done
  for pid in $(leftovers); do kill -9 "$pid" 2>/dev/null || true; done
  id "$user" >/dev/null 2>&1 && userdel "$user" 2>/dev/null || true
  e2e_cleanup
}
trap xss_cleanup EXIT
useradd -M -d "$home" -s /bin/sh "$user" || fail "cannot make the user $user"
mkdir -p "$home/bin"
cp "$prog" "$home/bin/tunkel"
# Fade 1 only, no count-down, black; the run log on.
settings_line 1 0000 >"$home/bin/tunkel.CFG"
: >"$home/bin/tunkel_Ablauf.txt"
cat >"$home/.xscreensaver" <<XSS
mode:		one
selected:	0
timeout:	0:30:00
lock:		False
fade:		False
unfade:		False
splash:		False
grabDesktopImages:	True
programs:	"Tunkel"  $home/bin/tunkel --root   \n\\
XSS
chown -R "$user" "$home"
chmod 755 "$e2e_tmp"

if [[ $monitors == two ]]; then
  start_xvfb 1600 600
  xrandr --setmonitor LEFT 960/254x600/159+0+0 screen >/dev/null
  xrandr --setmonitor RIGHT 640/169x480/127+960+0 none >/dev/null
  areas=("960x600+0+0" "640x480+960+0")
else
  start_xvfb 480 320
  areas=("480x320+0+0")
fi
# A desktop whose every part differs: a gradient across, another down.
geo=$(xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h}')
convert -size "$geo" gradient:'#ff0000-#0000ff' \( -size "$geo" gradient:'#000000-#00ff00' -rotate 90 \) \
  -compose plus -composite "$e2e_tmp/desktop.png"
display -window root "$e2e_tmp/desktop.png" >/dev/null 2>&1 || true
shot "$e2e_tmp/desktop-shown.png"

runuser -u "$user" -- env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
  xscreensaver -no-splash >"$e2e_tmp/daemon.log" 2>&1 &
daemon_pid=$!
e2e_pids+=("$daemon_pid")
deadline=$(($(now_ms) + 15000))
until runuser -u "$user" -- env HOME="$home" DISPLAY="$DISPLAY" xscreensaver-command -version \
  >/dev/null 2>&1; do
  (($(now_ms) < deadline)) || fail "the daemon does not answer: $(cat "$e2e_tmp/daemon.log")"
  sleep 0.2
done
runuser -u "$user" -- env HOME="$home" DISPLAY="$DISPLAY" xscreensaver-command -activate \
  >/dev/null 2>&1 || fail "xscreensaver-command -activate failed"

# One tunkel per monitor, each drawing into the daemon's window for it.
deadline=$(($(now_ms) + 15000))
while :; do
  mapfile -t pids < <(pgrep -u "$user" -x tunkel || true)
  ((${#pids[@]} == ${#areas[@]})) && break
  (($(now_ms) < deadline)) || fail "${#pids[@]} tunkel processes for ${#areas[@]} monitors: $(cat "$e2e_tmp/daemon.log")"
  sleep 0.05
done

# Desktop first: each monitor shows its own part of the desktop (its centre as it was) once
# its tunkel is up (fade 1 reaches the centres last).
deadline=$(($(now_ms) + 10000))
while :; do
  shot "$e2e_tmp/first.png"
  wrong=""
  for area in "${areas[@]}"; do
    read -r w h x y < <(sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/' <<<"$area")
    cx=$((x + w / 2)) cy=$((y + h / 2))
    want=$(pixel "$e2e_tmp/desktop-shown.png" "$cx" "$cy")
    got=$(pixel "$e2e_tmp/first.png" "$cx" "$cy")
    [[ "$got" == "$want" ]] || wrong+=" monitor $area shows $got at its centre, the desktop there is $want;"
  done
  [[ -z "$wrong" ]] && break
  (($(now_ms) < deadline)) || fail "$wrong"
  sleep 0.2
done

# The daemon's windows are the top of the stack; none of tunkel's is mapped at the top level.
for pid in "${pids[@]}"; do
  win=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [[ -n "$win" ]] || fail "tunkel $pid has no XSCREENSAVER_WINDOW"
done
top=$(xwininfo -root -children | awk '/^ +0x/ {print $1}')
# (The daemon sets _NET_WM_PID of its own window to the hack's pid: the class tells them apart.)
for w in $top; do
  xwininfo -id "$w" | grep -q IsViewable || continue
  xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi '"tunkel"' &&
    fail "tunkel has a window of its own at the top level: $w $(xprop -id "$w" WM_NAME)"
done
last_mapped=""
for w in $top; do xwininfo -id "$w" | grep -q IsViewable && last_mapped=$w; done
xprop -id "$last_mapped" WM_CLASS 2>/dev/null | grep -qi xscreensaver ||
  fail "the top window is not the daemon's: $last_mapped $(xprop -id "$last_mapped" WM_CLASS 2>&1)"

# Then the fade (fade 1 closes a frame from the edges), ending black on every monitor.
deadline=$(($(now_ms) + 90000))
while :; do
  shot "$e2e_tmp/now.png"
  black=1
  for area in "${areas[@]}"; do
    [[ "$(convert "$e2e_tmp/now.png" -crop "$area" +repage -format '%c' histogram:info:- |
      grep -o '#[0-9A-F]\{6\}' | sort -u)" == "#000000" ]] || black=""
  done
  [[ -n "$black" ]] && break
  (($(now_ms) < deadline)) || fail "not black at the end"
  sleep 1
done
for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || fail "tunkel $pid ended before the key"; done

# A key: the daemon ends the hacks (SIGTERM); each closes its log and goes.
t0=$(now_ms)
xdotool key a
for pid in "${pids[@]}"; do
  while kill -0 "$pid" 2>/dev/null; do
    (($(now_ms) - t0 < 5000)) || fail "tunkel $pid still runs 5 s after the key"
    sleep 0.02
  done
done
echo "the hacks ended $(($(now_ms) - t0)) ms after the key"
sleep 0.5
tail -n1 "$home/bin/tunkel_Ablauf.txt" | tr -d '\r' | grep -q 'Programm-Ende' ||
  fail "the log does not end with its closing line: $(tail -n3 "$home/bin/tunkel_Ablauf.txt")"
[[ -z "$(pgrep -u "$user" -x tunkel || true)" ]] || fail "a tunkel is left running"
echo "PASS"
