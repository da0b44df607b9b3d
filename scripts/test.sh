#!/usr/bin/env bash
# Builds Tunkel and runs every test:
#   1. the Windows build (mingw-w64): the GDI reference tool and the Windows program;
#   2. the native build (GCC): unit, GDI conformance and end-to-end tests;
#   3. the same tests built with Clang under AddressSanitizer + UndefinedBehaviorSanitizer;
#   4. the unit tests built for Windows, run under Wine;
#   5. a Release build with GCC (-O3), compiled only: its optimiser warns where -O2 does not.
#   6. a short run of the fuzz targets (scripts/fuzz.sh).
# Every build treats warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
jobs=$(nproc)
source scripts/wine-env.sh
tunkel_wine_start
trap tunkel_wine_stop EXIT

win_tests=OFF
if [[ -x scripts/build-gtest-mingw.sh ]]; then
  bash scripts/build-gtest-mingw.sh "$root/build-win-gtest"
  win_tests=ON
fi
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTUNKEL_QT=OFF -DTUNKEL_BENCH=OFF -DTUNKEL_TESTS=$win_tests \
  -DTUNKEL_WERROR=ON -DGTest_DIR="$root/build-win-gtest/prefix/lib/cmake/GTest" >/dev/null
cmake --build build-win -j "$jobs"

gdi_replay="$root/build-win/tools/gdi-replay/gdi-replay.exe"
cmake -S . -B build -DTUNKEL_WERROR=ON -DTUNKEL_GDI_REPLAY="$gdi_replay" \
  -DTUNKEL_WINDOWS_BUILD="$root/build-win" >/dev/null
cmake --build build -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-asan -DTUNKEL_WERROR=ON -DTUNKEL_SANITIZE=ON \
  -DTUNKEL_BENCH=OFF -DTUNKEL_GDI_REPLAY="$gdi_replay" -DTUNKEL_WINDOWS_BUILD="$root/build-win" \
  >/dev/null
cmake --build build-asan -j "$jobs"

# The programs, tools and benchmarks only: the tests are built and run above.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTUNKEL_WERROR=ON -DTUNKEL_TESTS=OFF \
  >/dev/null
cmake --build build-release -j "$jobs"

status=0
if [[ $win_tests == ON ]]; then
  echo "== Windows unit tests under Wine"
  # Under load a test program now and then dies under Wine before it prints a line (seen on
  # tests that pass on every other run): such a test runs once more; failing twice fails.
  ctest --test-dir build-win --output-on-failure -j "$jobs" -L unit --repeat until-pass:2 ||
    status=1
fi
echo "== Sanitizer build (Clang, ASan + UBSan)"
# End-to-end runs drive the real toolkit, whose own allocations LeakSanitizer reports.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "slow|e2e" || status=1
echo "== Sanitizer build: every fade run on the tallest screen (1 x 16384; minutes each)"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -R '^Tallest/' || status=1
echo "== Fuzz targets (libFuzzer, ASan + UBSan): 60 s each, all at once"
bash scripts/fuzz.sh 60 || status=1
echo "== Native build (GCC)"
ctest --test-dir build --output-on-failure -j "$jobs" -E '^e2e_windows_' || status=1
echo "== Windows end-to-end tests (Wine on Xvfb)"
# On a loaded machine Wine now and then leaves a new window's X frame at its creation size
# (332 x 252) although the program resized it: such a test is run once more, and only a test
# that fails twice fails the run.
ctest --test-dir build --output-on-failure -j "$jobs" -R '^e2e_windows_' --repeat until-pass:2 ||
  status=1
exit $status
