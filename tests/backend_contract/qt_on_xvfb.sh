#!/usr/bin/env bash
# Runs the Qt backend's contract suite (the binary in $1) with Qt's X11 platform on a private
# 1024 x 768 Xvfb. Skips (77) without Xvfb.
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
QT_QPA_PLATFORM=xcb "$1"
