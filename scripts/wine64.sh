#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine for the tests: wine64.sh PREFIX PROGRAM [ARGUMENT]...
# PREFIX is the build folder's own Wine prefix, created on first use; the user's own prefix is never
# touched. Debian's `wine` launcher is
# not used because it picks the 32-bit loader, which not every kernel can start.
set -euo pipefail
[[ $# -ge 2 ]] || { echo "usage: wine64.sh PREFIX PROGRAM [ARGUMENT]..." >&2; exit 2; }
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs when the prefix is created; the tests need neither. No menu builder:
# it would copy the prefix's Start menu entries, file types and icons into the user's own desktop menus
# (~/.local/share/applications, ~/.config/menus), outside the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine64=${QUORVEL_WINE64:-/usr/lib/wine/wine64}
if [[ ! -x $wine64 ]]; then
    wine64=$(command -v wine64 || true)
fi
[[ -n $wine64 ]] || { echo "wine64.sh: wine64 is not installed" >&2; exit 127; }

if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$WINEPREFIX"
    # Several tests may start at once; one of them creates the prefix while the others wait.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        "$wine64" wineboot --init >/dev/null 2>&1 || true
        "${wine64%/*}/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
    fi
    flock -u 9
    exec 9>&-
fi
# Start the prefix's Wine session ahead of the program when none runs: its server, kept for a while after
# the last program ends so that the next one does not wait for a new session, and its services (wineboot).
# They get no share of the caller's output: CTest waits for every holder of a test's output before it
# ends the test, and the session outlives the program.
socket="/tmp/.wine-$(id -u)/$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))/socket"
if [[ ! -S $socket ]]; then
    "${wine64%/*}/wineserver" -p30 </dev/null >/dev/null 2>&1 || true
    "$wine64" wineboot </dev/null >/dev/null 2>&1 || true
fi
exec "$wine64" "$@"
