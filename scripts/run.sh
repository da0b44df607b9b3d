#!/usr/bin/env bash
# Builds Tunkel and runs it. With a display: the settings window. Without one: a virtual X
# display with a sample desktop, a screensaver run, screenshots of the fade in a folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"
if [[ -x build/platform/qt/tunkel ]]; then
  exec build/platform/qt/tunkel "$@"
fi
mkdir -p out
build/tools/render/tunkel-render --sheet --out out/sheet.bmp
echo "The Linux program is not built yet; the thumbnail sheet is in out/sheet.bmp"
