#!/usr/bin/env bash
# The count-down of a /S run shows over the desktop picture as a transparent label: white
# text, and around and between its strokes the picture itself (not a background of the
# window's or the label's own). Checked in the box around the text's white pixels: every
# pixel there is the desktop's, the fade's black, or white blended over the desktop (each
# channel lighter by one shared share of the way to 255), and much of the box is the desktop.
source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xsetroot import convert
install_program "${1:-}"
start_xvfb 640 480

settings_line 1 0100 >"$prog.CFG"  # fade 1, count-down on, no tint: the fade is black
xsetroot -mod 16 16 -fg '#c04020' -bg '#2060a0'
shot "$e2e_tmp/desktop.png"

"$prog" /S &
pid=$!
e2e_pids+=("$pid")
wait_window '^ss$' 10 >/dev/null || fail "no screensaver window"
sleep 0.7  # the count-down shows from the first step on
shot "$e2e_tmp/run.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended before any input"

# "x y r g b" for every pixel, desktop and run side by side.
pixels() { convert "$1" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p'; }
paste -d' ' <(pixels "$e2e_tmp/desktop.png") <(pixels "$e2e_tmp/run.png") >"$e2e_tmp/pairs.txt"
verdict=$(awk '
  $8 == 255 && $9 == 255 && $10 == 255 {
    if (!n++ || $1 < x0) x0 = $1; if ($1 > x1) x1 = $1
    if (n == 1 || $2 < y0) y0 = $2; if ($2 > y1) y1 = $2
  }
  { line[NR] = $0 }
  END {
    if (n < 20) { print "only " n + 0 " white pixels: no count-down text"; exit }
    x0 -= 2; y0 -= 2; x1 += 2; y1 += 2
    for (i = 1; i <= NR; ++i) {
      split(line[i], f, " ")
      if (f[1] < x0 || f[1] > x1 || f[2] < y0 || f[2] > y1) continue
      ++box
      if (f[3] == f[8] && f[4] == f[9] && f[5] == f[10]) { ++desktop; continue }
      if (f[8] == 0 && f[9] == 0 && f[10] == 0) continue
      lo = 2; hi = -1; ok = 1
      for (c = 0; c < 3; ++c) {
        d = f[3 + c]; p = f[8 + c]
        if (p < d) { ok = 0; break }
        if (d == 255) continue
        a = (p - d) / (255 - d); if (a < lo) lo = a; if (a > hi) hi = a
      }
      if (!ok || hi - lo > 0.08) {
        printf "pixel %d,%d is %d,%d,%d over the desktop'"'"'s %d,%d,%d: not white ink over the picture\n",
          f[1], f[2], f[8], f[9], f[10], f[3], f[4], f[5]
        exit
      }
    }
    if (desktop * 3 < box) { printf "only %d of %d pixels around the text show the desktop\n", desktop, box; exit }
    printf "ok %d white pixels, %d of %d pixels around them the desktop\n", n, desktop, box
  }' "$e2e_tmp/pairs.txt")
[[ $verdict == ok* ]] || fail "count-down label: $verdict"
echo "$verdict"

xdotool key a
ends_within "$pid" 500 || fail "still running 0.5 s after a key press"
echo "PASS"
