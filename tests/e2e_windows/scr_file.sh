#!/usr/bin/env bash
# tunkel.scr is one self-contained file: it imports only Windows system DLLs (no libstdc++,
# libgcc or winpthread beside it), carries its version resource and a manifest declaring
# per-monitor (v2) DPI awareness.
source "$(dirname "$0")/lib.sh"
need_tools objdump strings
need_file "${1:-}"
dlls=$(objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(echo $dlls)"
[[ -n "$dlls" ]] || fail "no imports found"
for d in $dlls; do
  case "$d" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | msvcrt.dll | advapi32.dll | ole32.dll) ;;
    *) fail "tunkel.scr needs $d beside it" ;;
  esac
done
grep -q 'PerMonitorV2' "$1" || fail "no per-monitor v2 DPI awareness in the manifest"
grep -q 'true/pm' "$1" || fail "no dpiAware true/pm in the manifest"
# Version strings are UTF-16 in the resource.
strings -e l "$1" | grep -qx 'Tunkel-Bildschirmschoner' || fail "no version resource"
strings -e l "$1" | grep -qx 'tunkel.scr' || fail "no original file name in the version resource"
echo "size: $(stat -c %s "$1") bytes"
echo "PASS"
