#!/usr/bin/env bash
# Builds GoogleTest from Debian's sources (/usr/src/googletest) for 64-bit Windows with the
# posix-thread mingw-w64 compilers (the win32-thread ones lack std::mutex) and installs it into
# $1/prefix. Does nothing when that prefix already holds a build.
set -euo pipefail
out=${1:?usage: build-gtest-mingw.sh OUTPUT_FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
prefix="$out/prefix"
if [[ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" && -f "$prefix/lib/libgtest.a" ]]; then
  exit 0
fi
cmake -S /usr/src/googletest -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF \
  -DCMAKE_CXX_FLAGS="-Wno-error" >/dev/null
cmake --build "$out/build" -j "${TUNKEL_JOBS:-$(nproc)}" >/dev/null
cmake --install "$out/build" >/dev/null
