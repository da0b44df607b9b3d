# Sourced: a Wine of our own for the Windows tools and tests, with one long-lived
# wineserver so each wine start takes milliseconds and does not hold ctest's pipes.
export WINEPREFIX="${TUNKEL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tunkel-wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
tunkel_wine_start() {
  mkdir -p "$WINEPREFIX"
  if ! wineserver -k0 2>/dev/null; then :; fi
  setsid wineserver -f -p </dev/null >/dev/null 2>&1 &
  TUNKEL_WINESERVER_PID=$!
  wine wineboot </dev/null >/dev/null 2>&1 || true
}
tunkel_wine_stop() {
  [[ -n "${TUNKEL_WINESERVER_PID:-}" ]] && kill "$TUNKEL_WINESERVER_PID" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
}
