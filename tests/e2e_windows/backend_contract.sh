#!/usr/bin/env bash
# The backend contract suite on the Windows backend (tests/backend_contract), under Wine on a
# private 1024 x 768 Xvfb. Arguments after the test program go to it (--gtest_filter=...).
source "$(dirname "$0")/lib.sh"
test_exe=$(realpath -e "${1:-/nonexistent}" 2>/dev/null || true)
need_file "$test_exe"
shift
start_xvfb 1024 768
start_wine
cd "$w2e_tmp"
wine "$test_exe" "$@" </dev/null 2>&1 | tr -d '\r'
exit "${PIPESTATUS[0]}"
