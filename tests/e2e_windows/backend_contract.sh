#!/usr/bin/env bash
# The backend contract suite on the Windows backend (tests/backend_contract), under Wine on a
# private 1024 x 768 Xvfb; then its screen cases again on two RandR monitors of that screen,
# with the primary left and with the primary right (Wine puts its primary at 0, 0, so the left
# monitor then starts at -600). Arguments after the test program go to the first run
# (--gtest_filter=...).
source "$(dirname "$0")/lib.sh"
test_exe=$(realpath -e "${1:-/nonexistent}" 2>/dev/null || true)
need_file "$test_exe"
shift
start_xvfb 1024 768
start_wine
cd "$w2e_tmp"
status=0
wine "$test_exe" "$@" </dev/null 2>&1 | tr -d '\r'
[[ ${PIPESTATUS[0]} == 0 ]] || status=1
[[ $# == 0 ]] || exit $status

screen_cases='*MonitorsListThePrimaryFirst*:*CopyScreenCopiesTheRectangleItIsGiven*'
for primary in LEFT RIGHT; do
  echo "== the screen cases, primary $primary"
  stop_wine
  set_monitors $primary
  start_wine
  if [[ $primary == LEFT ]]; then
    monitors=600x768+0+0,424x500+600+0
  else
    monitors=424x500+0+0,600x768-600+0
  fi
  TUNKEL_TEST_MONITORS=$monitors wine "$test_exe" --gtest_filter="$screen_cases" </dev/null 2>&1 |
    tr -d '\r'
  [[ ${PIPESTATUS[0]} == 0 ]] || status=1
done
exit $status
