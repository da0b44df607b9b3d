#!/usr/bin/env bash
# The Windows backend's tests with real windows (tests/win32/win32_display_test.cpp),
# under Wine on a private 1024 x 768 Xvfb.
source "$(dirname "$0")/lib.sh"
test_exe=$(realpath -e "${1:-/nonexistent}" 2>/dev/null || true)
need_file "$test_exe"
start_xvfb 1024 768
start_wine
cd "$w2e_tmp"
wine "$test_exe" </dev/null 2>&1 | tr -d '\r'
exit "${PIPESTATUS[0]}"
