#!/usr/bin/env bash
# quorvel-check where the system gives little: no second thread, a full temporary folder, an output that
# takes nothing. Each limit is set for the checker alone (ulimit in a child shell, a tmpfs in a private mount
# namespace), so the machine is left as it was.
#   limits_test.sh QUORVEL_CHECK
set -uo pipefail
check=$1
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# `size` bytes of `line` again and again. Its status is that of the writer of the bytes: not 0 when the
# reader closed the pipe before the end.
repeat() {
    yes "$2" | head -c "$1"
    return "${PIPESTATUS[1]}"
}
# Every entry lacks its command: each gives a finding of the game's reading, a distinct one.
entries() { repeat "$1" '"1" "a"'; }

# No thread to be had: the reading runs on the thread there is, with the same result.
want=$(entries 1000000 | "$check" -f gcc - | cksum)
for format in gcc json quiet; do
    got=$(entries 1000000 | (ulimit -v 25000 && "$check" -f "$format" -; echo "exit $?") | tail -n 1)
    [[ $got == "exit 1" ]] || fail "-f $format without a second thread: $got"
done
got=$(entries 1000000 | (ulimit -v 25000 && "$check" -f gcc -) | cksum)
[[ $got == "$want" ]] || fail "-f gcc without a second thread prints other findings"
got=$(entries 1000000 | (ulimit -v 25000 && "$check" --game-report -; echo "exit $?") | tail -n 1)
[[ $got == "exit 1" ]] || fail "--game-report without a second thread: $got"

# A failed write ends the run: the input is not read to its end (its writer is left with a closed pipe).
# Every line breaks a line rule, so that every format writes from the start.
for format in report gcc json; do
    status=$({ { repeat 100000000 '"1'; echo $? >&3; } | "$check" -f "$format" - >/dev/full 2>/dev/null; } 3>&1)
    [[ $status != 0 ]] || fail "-f $format to a full output read its whole input"
done

# The temporary files go where TMPDIR says; when they cannot be written the message says so, and quiet
# keeps none. A tmpfs of 64 KiB in a private mount namespace stands for a full disk.
if unshare -m true 2>/dev/null; then
    full_tmp() {
        unshare -m sh -c 'folder=$1 && shift && mount -t tmpfs -o size=64k quorvel-tmp "$folder" &&
                          TMPDIR=$folder exec "$@"' sh /mnt "$@"
    }
    out=$(entries 4000000 | full_tmp "$check" -f gcc - 2>&1 >/dev/null; echo "exit $?")
    [[ $out == *"cannot write the game's findings to a temporary file: No space left on device"*"exit 2" ]] ||
        fail "a full temporary folder: $out"
    out=$(entries 4000000 | full_tmp "$check" -f quiet - 2>&1; echo "exit $?")
    [[ $out == "exit 1" ]] || fail "-f quiet with a full temporary folder: $out"
else
    echo "SKIP: no private mount namespace here; the full temporary folder is not tried"
fi
exit $failed
