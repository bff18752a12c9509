#!/usr/bin/env bash
# Measures quorvel-check against `wc -l` on the same files with a warm page cache, in one run:
#   - a 1 GiB menu of realistic lines with 2% broken lines: time against wc -l, and peak memory;
#   - a menu of one million broken lines and one of two million: time and report size must grow linearly;
#   - the game's reading of the 1 GiB menu against the line check alone: every token of the file, and the
#     whole reading (which stops where the game stops).
# The inputs are generated with a fixed seed under build/bench/data (kept for the next run).
#
#   scripts/bench.sh           # the figures above
#   scripts/bench.sh --micro   # also the in-memory scan benchmarks of every byte classifier (Google Benchmark)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 >/dev/null
generator=build/bench/bench/quorvel-menu-generator
game=build/bench/bench/quorvel-game-read-bench
check=build/bench/cli/quorvel-check
data=build/bench/data
mkdir -p "$data"

generate() { # FILE ARGS...: writes FILE unless it was made with the same arguments
    local file=$1
    shift
    if [[ ! -f "$file" || "$(cat "$file.args" 2>/dev/null)" != "$*" ]]; then
        echo "generating $file ($*)"
        "$generator" "$file" "$@"
        echo "$*" >"$file.args"
    fi
}
generate "$data/menu-1g.txt" --bytes 1073741824 --broken-per-million 20000 --seed 20240601
generate "$data/broken-1m.txt" --lines 1000000 --broken-per-million 1000000 --seed 7
generate "$data/broken-2m.txt" --lines 2000000 --broken-per-million 1000000 --seed 7

# Best of $runs runs, interleaved with the other commands; prints "seconds peak-KiB".
# Wall time by the shell's own clock, in milliseconds (/usr/bin/time gives only hundredths, too coarse for the
# ratios); peak memory from /usr/bin/time in a run of its own.
measure() {
    local TIMEFORMAT=%R seconds kib
    seconds=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    kib=$({ /usr/bin/time -f 'MEASURED %M' "$@" 2>&1 >/dev/null || true; } | awk '/^MEASURED/ {print $2}')
    echo "$seconds $kib"
}
best() { # the line with the lowest first field
    sort -n | head -1
}

for file in "$data"/menu-1g.txt "$data"/broken-1m.txt "$data"/broken-2m.txt; do
    cat "$file" >/dev/null # warm the page cache
done

declare -A times
for ((i = 0; i < runs; i++)); do
    times[wc]+="$(measure wc -l "$data/menu-1g.txt")"$'\n'
    times[check]+="$(measure "$check" "$data/menu-1g.txt")"$'\n'
    times[b1]+="$(measure "$check" "$data/broken-1m.txt")"$'\n'
    times[b2]+="$(measure "$check" "$data/broken-2m.txt")"$'\n'
    times[lines]+="$(measure "$check" -f quiet --lines-only "$data/menu-1g.txt")"$'\n'
    times[tokens]+="$(measure "$game" tokens "$data/menu-1g.txt")"$'\n'
    times[read]+="$(measure "$game" read "$data/menu-1g.txt")"$'\n'
done
read -r wc_s wc_kib <<<"$(printf '%s' "${times[wc]}" | best)"
read -r check_s check_kib <<<"$(printf '%s' "${times[check]}" | best)"
read -r b1_s b1_kib <<<"$(printf '%s' "${times[b1]}" | best)"
read -r b2_s b2_kib <<<"$(printf '%s' "${times[b2]}" | best)"
read -r lines_s lines_kib <<<"$(printf '%s' "${times[lines]}" | best)"
read -r tokens_s tokens_kib <<<"$(printf '%s' "${times[tokens]}" | best)"
read -r read_s read_kib <<<"$(printf '%s' "${times[read]}" | best)"
b1_report=$({ "$check" "$data/broken-1m.txt" || true; } | wc -c)
b2_report=$({ "$check" "$data/broken-2m.txt" || true; } | wc -c)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores; best of $runs runs"
printf '%-44s %8s s\n' "wc -l (1 GiB, 2% broken lines)" "$wc_s"
printf '%-44s %8s s   ratio %s (goal <= 2)\n' "quorvel-check (same file)" "$check_s" "$(ratio "$check_s" "$wc_s")"
printf '%-44s %8s MiB (goal <= 64)\n' "quorvel-check peak memory" "$(awk -v k="$check_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-44s %8s s   report %s bytes\n' "quorvel-check, 1M broken lines" "$b1_s" "$b1_report"
printf '%-44s %8s s   report %s bytes\n' "quorvel-check, 2M broken lines" "$b2_s" "$b2_report"
printf '%-44s %8s (time)   %s (report)   goal <= 2 for time\n' "2M against 1M" "$(ratio "$b2_s" "$b1_s")" \
    "$(ratio "$b2_report" "$b1_report")"

printf '%-44s %8s s\n' "line check alone (--lines-only, quiet)" "$lines_s"
printf '%-44s %8s s   ratio %s (goal <= 3)   %s MiB\n' "game's tokens, whole file" "$tokens_s" \
    "$(ratio "$tokens_s" "$lines_s")" "$(awk -v k="$tokens_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-44s %8s s   %s\n' "game's reading (stops where the game stops)" "$read_s" "$("$game" read "$data/menu-1g.txt")"

if [[ "${1:-}" == "--micro" ]]; then
    (cd "$data" && ../bench/quorvel_scan_bench)
fi
