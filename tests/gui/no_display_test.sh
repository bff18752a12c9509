#!/usr/bin/env bash
# The window program started where there is no display: help, version and every option Qt lists answer
# without one; anything else is one line on standard error and an exit status the manual page lists.
#   no_display_test.sh QUORVEL MANUAL_PAGE
set -uo pipefail
quorvel=$1
manual=$2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvel" "$@" >"$out" 2>"$err"; }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Arguments, expected status, a text standard output must hold.
while IFS='|' read -r arguments status expected; do
    # shellcheck disable=SC2086 # the arguments are split on purpose
    run $arguments
    actual=$?
    [[ $actual == "$status" ]] || fail "quorvel $arguments: status $actual, expected $status: $(head -c 300 "$err")"
    [[ -z $expected ]] || grep -q -- "$expected" "$out" || fail "quorvel $arguments: no '$expected' in its output"
done <<'CASES'
--help|0|--help-all
-h|0|Usage:
--help-all|0|--platform
--help-all|0|--qwindowtitle
--version|0|quorvel 1.
-v|0|quorvel 1.
CASES

# Also where the environment names a platform that cannot start: empty, or X11 without a display.
for platform in "" xcb; do
    for arguments in --help --help-all --version; do
        env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" "$quorvel" "$arguments" >"$out" 2>"$err"
        actual=$?
        [[ $actual == 0 && -s $out ]] ||
            fail "QT_QPA_PLATFORM='$platform' quorvel $arguments: status $actual: $(head -c 300 "$err")"
    done
done

# Everything else needs the window: one line on standard error, and a status the manual page lists.
while IFS='|' read -r arguments status; do
    # shellcheck disable=SC2086
    run $arguments
    actual=$?
    [[ $actual == "$status" ]] || fail "quorvel $arguments: status $actual, expected $status"
    [[ $(wc -l <"$err") == 1 ]] || fail "quorvel $arguments: not one line on standard error: $(cat "$err")"
    [[ -s $out ]] && fail "quorvel $arguments: wrote to standard output"
    grep -q "^\\.B $status\$\|^\\.BR $status\$\|^\\.IP $status\$" "$manual" || fail "status $status is not in the manual page"
done <<'CASES'
commandmenu.txt|2
|2
-platform xcb commandmenu.txt|2
--qwindowtitle Title|2
--bogus|3
-x|3
one two|3
CASES
exit $failed
