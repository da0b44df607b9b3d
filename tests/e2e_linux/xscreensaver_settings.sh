#!/usr/bin/env bash
# xscreensaver-settings lists Tunkel with the description and the options of tunkel.xml, as
# read from its accessibility tree (xscreensaver_settings.py, AT-SPI). It reads the hacks'
# descriptions from /usr/share/xscreensaver/config only: the test puts tunkel.xml there in a
# mount namespace of its own (the system's folder is not touched) and runs the daemon and the
# settings app as a throw-away user, removed afterwards even on failure.
source "$(dirname "$0")/lib.sh"
need_tools xscreensaver xscreensaver-settings dbus-run-session useradd userdel runuser unshare \
  mount
[[ $(id -u) == 0 ]] || { echo "SKIP: the user and the mount namespace need root"; exit $SKIP; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit $SKIP; }
unshare -m true 2>/dev/null || { echo "SKIP: no mount namespaces here"; exit $SKIP; }
install_program "${1:-}"
xml=$(realpath -e "$(dirname "$0")/../../apps/tunkel.xml")
here=$(cd "$(dirname "$0")" && pwd)

user="tunkel-xsset-$$"
home="$e2e_tmp/home"
session_pid=""
leftovers() { pgrep -u "$user" 2>/dev/null || true; }
settings_cleanup() {
  local pid
  [[ -n "$session_pid" ]] && kill "$session_pid" 2>/dev/null || true
  for pid in $(leftovers); do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do [[ -z "$(leftovers)" ]] && break; sleep 0.1; done
  for pid in $(leftovers); do kill -9 "$pid" 2>/dev/null || true; done
  id "$user" >/dev/null 2>&1 && userdel "$user" 2>/dev/null || true
  e2e_cleanup
}
trap settings_cleanup EXIT
useradd -M -d "$home" -s /bin/sh "$user" || fail "cannot make the user $user"
mkdir -p "$home/bin" "$e2e_tmp/config"
cp "$prog" "$home/bin/tunkel"
cp /usr/share/xscreensaver/config/*.xml "$e2e_tmp/config/" 2>/dev/null || true
cp "$xml" "$e2e_tmp/config/"
printf 'mode:\t\tone\nselected:\t0\nprograms:\t"Tunkel"  %s/bin/tunkel --root   \\n\\\n' \
  "$home" >"$home/.xscreensaver"
cp "$here/xscreensaver_settings.py" "$home/"
chown -R "$user" "$home"
chmod 755 "$e2e_tmp" "$e2e_tmp/config"
start_xvfb 1024 768

unshare -m sh -c '
  mount --bind "$1/config" /usr/share/xscreensaver/config || exit 3
  exec runuser -u "$2" -- env -i HOME="$3" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
    dbus-run-session -- sh -c "xscreensaver -no-splash & xscreensaver-settings & /usr/bin/python3 \"\$HOME/xscreensaver_settings.py\""
' sh "$e2e_tmp" "$user" "$home" >"$e2e_tmp/session.log" 2>&1 &
session_pid=$!
e2e_pids+=("$session_pid")
wait "$session_pid" && status=0 || status=$?
session_pid=""
grep -E '^(description|option|fade choice|missing|no xscreensaver)' "$e2e_tmp/session.log" || true
((status == 0)) || fail "xscreensaver-settings does not show Tunkel as tunkel.xml describes it (status $status)"
echo "PASS"
