#!/usr/bin/env bash
# Builds the Windows program tunkel.scr on Linux with mingw-w64 (one static file), into the
# folder given as $1 (default build-win). Installs missing Debian packages first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-win}")
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTUNKEL_QT=OFF -DTUNKEL_BENCH=OFF -DTUNKEL_TESTS=OFF >/dev/null
cmake --build "$out" -j "${TUNKEL_JOBS:-$(nproc)}" --target tunkel
scr="$out/apps/tunkel.scr"
echo "$scr ($(stat -c %s "$scr") bytes)"
