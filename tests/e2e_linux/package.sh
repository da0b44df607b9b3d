#!/usr/bin/env bash
# The Debian package: `tunkel` in /usr/bin, depending on the Qt and X11 libraries it links,
# with fonts-wine recommended; and `cmake --install` putting the program in bin/.
set -euo pipefail
build=${1:?build folder}
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }; }
need cpack
need dpkg-deb
need dpkg-shlibdeps
[[ -f "$build/CPackConfig.cmake" ]] || { echo "SKIP: no package configuration"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
[[ -x "$tmp/prefix/bin/tunkel" ]] || fail "cmake --install did not put bin/tunkel"

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >/dev/null)
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || fail "cpack made no .deb"
dpkg-deb -c "$deb" | grep -q ' \./usr/bin/tunkel$' || fail "no /usr/bin/tunkel in $(dpkg-deb -c "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libx11-6 libxext6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-wine* ]] || fail "fonts-wine not recommended"
echo "PASS: $(basename "$deb")"
