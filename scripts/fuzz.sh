#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (libFuzzer, Clang, ASan + UBSan) in build-fuzz and runs
# them all at once, each for SECONDS (default 60) on a copy of its seed corpus and regression
# files, so the run takes about SECONDS of wall time:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      targets: settings bmp script canvas_ops
#
# Each target works in build-fuzz/work/<target>/ (emptied at the start): corpus/ grows there,
# log holds the fuzzer's output, and a failing input is left there as crash-*, leak-*,
# timeout-* or oom-*. The script exits non-zero when any target failed. A failing input that
# is a real fault becomes a regression file: copy it to fuzz/regressions/<target>/, where the
# sanitizer build's tests replay it. TUNKEL_FUZZ_WORKERS=N runs N processes per target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(settings bmp script canvas_ops)
workers=${TUNKEL_FUZZ_WORKERS:-1}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTUNKEL_FUZZ=ON -DTUNKEL_TESTS=OFF \
  -DTUNKEL_BENCH=OFF -DTUNKEL_QT=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target tunkel_fuzz >/dev/null

# The settings target writes its file for every input: keep that in memory where possible.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

pids=()
for t in "${targets[@]}"; do
  [[ -x build-fuzz/fuzz/fuzz_$t ]] || { echo "no fuzz target '$t'" >&2; exit 2; }
  work=build-fuzz/work/$t
  rm -rf "$work"
  mkdir -p "$work/corpus"
  cp fuzz/corpus/"$t"/* "$work/corpus/"
  if [[ -d fuzz/regressions/$t ]]; then
    find "fuzz/regressions/$t" -type f ! -name '.*' -exec cp {} "$work/corpus/" \;
  fi
  options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$work/")
  ((workers > 1)) && options+=(-fork="$workers")
  (cd "$root" && exec "build-fuzz/fuzz/fuzz_$t" "${options[@]}" "$work/corpus" >"$work/log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  work=build-fuzz/work/$t
  rc=0
  wait "${pids[$i]}" || rc=$?
  # The last progress line: inputs run, coverage (cov: edges, ft: features), corpus.
  last=$(grep -E '^#[0-9]+' "$work/log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  echo "== fuzz $t: exit $rc, ${runs:-?} inputs; $last"
  found=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o \
    -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if ((rc != 0)) || [[ -n $found ]]; then
    status=1
    grep -E 'ERROR|property failed|SUMMARY' "$work/log" | head -n 5 || true
    for f in $found; do echo "   failing input: $root/$f"; done
  fi
done
exit $status
