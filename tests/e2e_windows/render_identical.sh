#!/usr/bin/env bash
# The canvas is shared: tunkel-render built for Windows (run under Wine) and for Linux draw
# byte-identical files for the same fade, size, seed and steps, and the same thumbnail sheet.
# The sizes include 1366 x 768, where fades 16 and 17 need the extended precision.
source "$(dirname "$0")/lib.sh"
need_tools cmp
windows_render=$(realpath -e "${1:-/nonexistent}" 2>/dev/null || true)
linux_render=$(realpath -e "${2:-/nonexistent}" 2>/dev/null || true)
need_file "$windows_render"
[[ -n "$linux_render" && -x "$linux_render" ]] || skip "the Linux tunkel-render is not built"
start_wine
cd "$w2e_tmp"
cp "$windows_render" tunkel-render.exe

cases=(
  "--fade 16 --size 1366x768 --at 0,450,900"
  "--fade 17 --size 1366x768 --at 300,900"
  "--fade 8 --size 1024x768 --seed 4711 --tint --at 10,170"
  "--fade 15 --size 1920x1080 --at 0,200,400"
  "--fade 21 --size 800x600 --every 75"
  "--fade 23 --size 1366x768 --at 130"
  "--sheet --tint"
)
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  # shellcheck disable=SC2206
  args=($c)
  mkdir -p "w$n" "l$n"
  if [[ "${args[0]}" == "--sheet" ]]; then
    wine tunkel-render.exe "${args[@]}" --out "w$n/sheet.bmp" </dev/null >"w$n.log" 2>&1 ||
      fail "Windows tunkel-render $c: $(cat "w$n.log")"
    "$linux_render" "${args[@]}" --out "l$n/sheet.bmp" >/dev/null || fail "Linux tunkel-render $c"
  else
    wine tunkel-render.exe "${args[@]}" --out "w$n/f" </dev/null >"w$n.log" 2>&1 ||
      fail "Windows tunkel-render $c: $(cat "w$n.log")"
    "$linux_render" "${args[@]}" --out "l$n/f" >/dev/null || fail "Linux tunkel-render $c"
  fi
  files=$(cd "l$n" && ls)
  [[ -n "$files" ]] || fail "$c wrote no files"
  [[ "$files" == "$(cd "w$n" && ls)" ]] || fail "$c: the two builds wrote other files"
  for f in $files; do cmp "w$n/$f" "l$n/$f" || fail "$c: $f differs between the builds"; done
  echo "identical: $c ($(echo "$files" | wc -w) files)"
  rm -rf "w$n" "l$n"
done
echo "PASS"
