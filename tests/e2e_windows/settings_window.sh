#!/usr/bin/env bash
# The settings window under Wine: it opens at its layout size with the window's caption;
# Escape ends the program without writing the settings file; OK (Enter, the default button)
# writes it with the check boxes' state, a fade unticked by a click included. Keeps a
# screenshot as settings_window.png (and one of the maker information box) in the folder
# given as $2.
source "$(dirname "$0")/lib.sh"
need_tools xdotool import
install_scr "${1:-}"
out_dir="${2:-$w2e_tmp}"
start_xvfb 1024 768
start_wine
xsetroot -solid '#336699' 2>/dev/null || true

caption='^Tunkel-Bildschirmschoner   \(Version 15\)$'

# Escape: nothing written.
run_scr
# Wine draws the frame itself: the client area is 762 x 662 inside equal side borders.
settings_frame "$caption" || fail "no settings window at its size (last seen ${WIDTH:-?} x ${HEIGHT:-?})"
sleep 1
# The maker information (button at client 447, 547, 130 x 25) shows its message box.
xdotool mousemove --window "$id" $((border + 510)) $((top + 560)) click 1
box=$(wait_window '^Hersteller-Information$' 10) || fail "no maker information box"
sleep 0.5
shot "$w2e_tmp/info.png"
cp "$w2e_tmp/info.png" "$out_dir/settings_info_box.png" 2>/dev/null || true
xdotool mousemove --window "$box" 20 20
sleep 0.3
xdotool key Return
deadline=$(($(now_ms) + 5000))
while xdotool search --onlyvisible --name '^Hersteller-Information$' >/dev/null 2>&1; do
  (($(now_ms) < deadline)) || fail "Enter did not close the maker information box"
  sleep 0.05
done
xdotool mousemove --window "$id" 400 300
sleep 0.3
xdotool key Escape
wait_exit "$scr_pid" 10 || fail "Escape did not end the program"
[[ ! -e "$scr.CFG" ]] || fail "Escape wrote the settings file"

# OK: untick the first grid cell's check box (fade 2, "Vorhang") and press Enter.
run_scr
settings_frame "$caption" || fail "no settings window at its size the second time (last seen ${WIDTH:-?} x ${HEIGHT:-?})"
sleep 1.5
shot "$w2e_tmp/settings.png"
cp "$w2e_tmp/settings.png" "$out_dir/settings_window.png" 2>/dev/null || true
# The check box of the first cell sits at client (20, 128), 15 pixels high.
xdotool mousemove --window "$id" $((border + 26)) $((top + 135)) click 1
sleep 0.5
xdotool key Return
wait_exit "$scr_pid" 10 || fail "OK did not end the program"
[[ -f "$scr.CFG" ]] || fail "OK wrote no settings file"
expected="C-10$(printf '1%.0s' $(seq 28))-0100000000"
got=$(tr -d '\r\n' <"$scr.CFG")
[[ "$got" == "$expected" ]] || fail "settings file holds '$got', expected '$expected'"
[[ "$(od -An -c "$scr.CFG" | tr -d ' \n' | tail -c 4)" == '\r\n' ]] || fail "the line does not end in CR LF"
echo "PASS"
