#!/usr/bin/env bash
# Runs the Qt backend's contract suite (the binary in $1) with Qt's X11 platform on a private
# 1024 x 768 Xvfb, then its screen cases again on two RandR monitors of that screen, with the
# primary left and with the primary right. Skips (77) without Xvfb.
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v Xvfb >/dev/null || {
  echo "SKIP: Xvfb is not installed"
  exit 77
}
source "$(dirname "$0")/../common/xvfb.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tunkel-contract.XXXXXX")
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb_in "$tmp" 1024 768
status=0
QT_QPA_PLATFORM=xcb "$1" || status=1

command -v xrandr >/dev/null || fail "xrandr is not installed"
screen_cases='*MonitorsListThePrimaryFirst*:*CopyScreenCopiesTheRectangleItIsGiven*'
# monitors PRIMARY_OF_LEFT_RIGHT: LEFT 600 x 768 at 0, 0 and RIGHT 424 x 500 at 600, 0; the
# primary is the one bound to the screen's output.
monitors() {
  xrandr --delmonitor LEFT >/dev/null 2>&1 || true
  xrandr --delmonitor RIGHT >/dev/null 2>&1 || true
  local left=none right=none
  if [[ $1 == LEFT ]]; then left=screen; else right=screen; fi
  xrandr --setmonitor LEFT 600/159x768/203+0+0 "$left" >/dev/null
  xrandr --setmonitor RIGHT 424/112x500/132+600+0 "$right" >/dev/null
  xrandr --output screen --primary
}
monitors LEFT
echo "== the screen cases, primary left"
TUNKEL_TEST_MONITORS=600x768+0+0,424x500+600+0 QT_QPA_PLATFORM=xcb "$1" \
  --gtest_filter="$screen_cases" || status=1
monitors RIGHT
echo "== the screen cases, primary right"
TUNKEL_TEST_MONITORS=424x500+600+0,600x768+0+0 QT_QPA_PLATFORM=xcb "$1" \
  --gtest_filter="$screen_cases" || status=1
exit $status
