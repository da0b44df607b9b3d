#!/usr/bin/env bash
# The thumbnail sheet export under Wine: with the run log switched on the tools panel shows;
# "Bilder speichern als C:\!_Tunkel.BMP" writes a sheet byte-identical to what
# tunkel-render --sheet (the Linux build) draws. When the file cannot be written, the
# program shows its error message box.
source "$(dirname "$0")/lib.sh"
need_tools xdotool cmp
install_scr "${1:-}"
render="${2:-}"
[[ -n "$render" && -x "$render" ]] || skip "the Linux tunkel-render is not built"
start_xvfb 1024 768
start_wine
sheet="$WINEPREFIX/drive_c/!_Tunkel.BMP"
rm -rf "$sheet"
: >"$scr_dir/tunkel.scr_Ablauf.txt"  # the run log is on

caption='^Tunkel-Bildschirmschoner'
# export_click: opens the settings window and presses the export button (client 110, 25).
export_click() {
  run_scr
  settings_frame "$caption" || fail "no settings window at its size (last seen ${WIDTH:-?} x ${HEIGHT:-?})"
  sleep 1.5
  xdotool mousemove --window "$id" $((border + 110)) $((top + 25)) click 1
}

export_click
deadline=$(($(now_ms) + 20000))
until [[ -s "$sheet" ]] && ! kill -0 "$scr_pid" 2>/dev/null || (($(now_ms) > deadline)); do
  # The export ends with a one-second beep; then the window waits for Escape.
  if [[ -s "$sheet" ]]; then
    sleep 2
    xdotool key Escape
    wait_exit "$scr_pid" 10 || fail "Escape did not end the program after the export"
    break
  fi
  sleep 0.2
done
[[ -s "$sheet" ]] || fail "no sheet written"
"$render" --sheet --out "$w2e_tmp/linux_sheet.bmp" >/dev/null
cmp "$sheet" "$w2e_tmp/linux_sheet.bmp" || fail "the sheet differs from tunkel-render --sheet"
echo "sheet: $(stat -c %s "$sheet") bytes, identical to tunkel-render --sheet"

# A folder in the sheet's place: the save fails and the error message box shows.
rm -f "$sheet"
mkdir "$sheet"
export_click
msg=$(wait_window '^tunkel$' 20) || fail "no error message box after a failed save"
sleep 0.5
shot "$w2e_tmp/error.png"
# Focus follows the pointer: over the box, Enter presses its OK; then Escape in the window.
xdotool mousemove --window "$msg" 20 20
sleep 0.3
xdotool key Return
sleep 0.5
xdotool mousemove --window "$id" 400 300
sleep 0.3
xdotool key Escape
wait_exit "$scr_pid" 10 || fail "the program did not end after the error"
rmdir "$sheet"
echo "PASS"
