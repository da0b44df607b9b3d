#!/usr/bin/env bash
# The Debian package: `tunkel` in /usr/bin and the module it loads, with its manual page, menu
# entry, icon, copyright file and changelog, depending on the Qt and X11 libraries it links,
# with fonts-wine recommended, a real maintainer and an extended description, and no error from
# lintian; and `cmake --install` putting the same files under its prefix, where the installed
# program finds its module.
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

# What both put under their prefix, beside bin/tunkel.
files=(share/man/man1/tunkel.1.gz share/applications/tunkel.desktop
  share/icons/hicolor/scalable/apps/tunkel.svg share/doc/tunkel/copyright
  share/doc/tunkel/changelog.gz share/xscreensaver/config/tunkel.xml)

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
[[ -x "$tmp/prefix/bin/tunkel" ]] || fail "cmake --install did not put bin/tunkel"
for f in "${files[@]}"; do
  [[ -s "$tmp/prefix/$f" ]] || fail "cmake --install did not put $f"
done
# The installed program finds its module under the prefix (not in the build folder): /P alone
# loads it, shows nothing and ends.
module=$(cd "$tmp/prefix" && find lib -name tunkel-qt.so)
[[ -n "$module" ]] || fail "cmake --install did not put the module tunkel-qt.so"
readelf -d "$tmp/prefix/bin/tunkel" | grep -q "$build" && fail "the installed program's run path names the build folder"
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$tmp/prefix/bin/tunkel" /P >"$tmp/p.out" 2>&1 ||
  fail "the installed program did not run: $(cat "$tmp/p.out")"
# The page renders without a complaint from groff and names its modes.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tmp/prefix/share/man/man1/tunkel.1.gz" 2>"$tmp/man.err")
[[ ! -s "$tmp/man.err" ]] || fail "man warns: $(cat "$tmp/man.err")"
for word in '/S' '/P' 'tunkel.CFG' 'tunkel_Ablauf.txt' 'XDG_CONFIG_HOME' 'SIGTERM' 'xss-lock' \
  '--root' '--window-id' 'XSCREENSAVER_WINDOW'; do
  grep -qF -- "$word" <<<"$page" || fail "the manual page lacks $word"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/prefix/share/applications/tunkel.desktop" ||
    fail "desktop-file-validate rejects the menu entry"
fi
# The menu entry opens the settings window: the program with no argument.
grep -qx 'Exec=tunkel' "$tmp/prefix/share/applications/tunkel.desktop" ||
  fail "the menu entry does not start the settings window"

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >/dev/null)
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb")
for f in bin/tunkel "$module" "${files[@]}"; do
  grep -q " \./usr/$f\$" <<<"$contents" || fail "no /usr/$f in $contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libx11-6 libxext6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-wine* ]] || fail "fonts-wine not recommended"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^@\<]+\ \<[^@\ ]+@[a-z0-9.-]+\.[a-z]+\>$ && "$maintainer" != *localhost* ]] ||
  fail "maintainer field: $maintainer"
# The extended description: the lines after the summary.
(($(dpkg-deb -f "$deb" Description | wc -l) > 3)) || fail "no extended description"
zcat "$tmp/prefix/share/doc/tunkel/changelog.gz" | head -n1 | grep -q "^tunkel ($(dpkg-deb -f "$deb" Version))" ||
  fail "the changelog does not open with this version"

if command -v lintian >/dev/null; then
  # Errors fail the test; warnings are printed for whoever reads the log.
  lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1 || true
  grep '^W: ' "$tmp/lintian.txt" || true
  ! grep -q '^E: ' "$tmp/lintian.txt" || fail "lintian: $(grep '^E: ' "$tmp/lintian.txt")"
  echo "lintian: $(grep -c '^E: ' "$tmp/lintian.txt") errors, $(grep -c '^W: ' "$tmp/lintian.txt") warnings"
else
  echo "lintian is not installed: the package was not checked with it"
fi
echo "PASS: $(basename "$deb")"
