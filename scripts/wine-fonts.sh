#!/usr/bin/env bash
# Puts the fonts the Windows program asks for ("MS Sans Serif", "Tahoma") into the Wine
# prefix's Fonts folder, where Windows has them. Debian's Wine ships them in fonts-wine but
# does not load them from there. Needs WINEPREFIX (scripts/wine-env.sh sets it).
set -euo pipefail
src=/usr/share/wine/fonts
dest="${WINEPREFIX:?WINEPREFIX not set}/drive_c/windows/Fonts"
mkdir -p "$dest"
for f in sserife.fon tahoma.ttf tahomabd.ttf; do
  [[ -f "$src/$f" && ! -f "$dest/$f" ]] && cp "$src/$f" "$dest/$f"
done
exit 0
