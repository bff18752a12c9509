#!/usr/bin/env bash
# Measures quorvel-check against `wc -l` on the same files with a warm page cache, in one run:
#   - a 1 GiB menu of realistic lines with 2% broken lines: time against wc -l, and peak memory;
#   - a menu of one million broken lines and one of two million: time and report size must grow linearly;
#   - the game's reading of the 1 GiB menu against the line check alone: every token of the file, and the
#     whole reading (which stops where the game stops).
#   - the same 1 GiB menu through standard input against by its path: time and peak memory;
#   - the 1 GiB menu as one single line (its line feeds taken out, its CRs left) against the menu, and the
#     same without its comments, so that every quotation mark on it counts;
#   - -f gcc against the report on a 1 GiB menu without broken lines, with one unbalanced brace added at its end;
#   - a one-line file against `wc -l` on it: whole processes, the median of 20 runs each;
#   - hostile single lines of 256 MiB (spaces, NUL bytes, `{`) against a realistic menu of that size, in the
#     report and in -f gcc;
#   - the game-window watch's search among 3,000 top-level windows, on an Xvfb of its own (when installed);
#   - with WINDOW=path/to/quorvel (a Qt build): the window's report of a 256 MiB single line with a broken
#     entry, its time and peak memory under /usr/bin/time -v, against the checker's.
# The inputs are generated with a fixed seed under build/bench/data (kept for the next run).
#
#   scripts/bench.sh           # the figures above
#   scripts/bench.sh --micro   # also the in-memory scan benchmarks of every byte classifier (Google Benchmark)
#   BASELINE=path/to/an/older/quorvel-check scripts/bench.sh
#                              # also that program on the single line and the unbalanced brace, in the same run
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
derive() { # FILE FROM COMMAND...: writes FILE from the command's output unless it is newer than FROM
    local file=$1 from=$2
    shift 2
    if [[ ! -f "$file" || "$file" -ot "$from" ]]; then
        echo "generating $file"
        "$@" >"$file"
    fi
}
generate "$data/menu-1g.txt" --bytes 1073741824 --broken-per-million 20000 --seed 20240601
generate "$data/broken-1m.txt" --lines 1000000 --broken-per-million 1000000 --seed 7
generate "$data/broken-2m.txt" --lines 2000000 --broken-per-million 1000000 --seed 7
generate "$data/clean-1g.txt" --bytes 1073741824 --broken-per-million 0 --seed 20240601
derive "$data/line-1g.txt" "$data/menu-1g.txt" tr -d '\n' <"$data/menu-1g.txt"
derive "$data/brace-1g.txt" "$data/clean-1g.txt" sh -c 'cat "$1" && printf "{\r\n"' sh "$data/clean-1g.txt"
derive "$data/line-quotes-1g.txt" "$data/menu-1g.txt" sh -c "sed 's|//|/ /|g' \"\$1\" | tr -d '\\n'" sh "$data/menu-1g.txt"
printf '"1" "Buy"\r\n' >"$data/one-line.txt"
generate "$data/menu-256m.txt" --bytes 268435456 --broken-per-million 20000 --seed 20240601
for hostile in spaces:' ' nul:'\0' braces:'{'; do
    derive "$data/${hostile%%:*}-256m.txt" "$generator" sh -c 'head -c 268435456 /dev/zero | tr "\0" "$1"' sh \
        "${hostile#*:}"
done
derive "$data/broken-line-256m.txt" "$generator" sh -c \
    "yes '\"1\" \"Buy\" \"buy ak47 ' | tr -d '\\n' | head -c 268435456; printf '\\r\\n'"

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
# The median wall time of 20 runs of a whole process, in milliseconds, by the shell's clock.
median_ms() {
    local i start end
    for ((i = 0; i < 20; i++)); do
        start=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || true
        end=$EPOCHREALTIME
        awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
    done | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (v[10] + v[11]) / 2 }'
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for file in "$data"/menu-1g.txt "$data"/broken-1m.txt "$data"/broken-2m.txt "$data"/line-1g.txt \
    "$data"/brace-1g.txt "$data"/line-quotes-1g.txt; do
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
    # exec, so that the memory measured is the checker's own.
    times[stdin]+="$(measure sh -c 'exec "$0" - <"$1"' "$check" "$data/menu-1g.txt")"$'\n'
    times[line]+="$(measure "$check" "$data/line-1g.txt")"$'\n'
    times[report]+="$(measure "$check" "$data/brace-1g.txt")"$'\n'
    times[gcc]+="$(measure "$check" -f gcc "$data/brace-1g.txt")"$'\n'
    times[gcclines]+="$(measure "$check" -f gcc --lines-only "$data/brace-1g.txt")"$'\n'
    times[linequotes]+="$(measure "$check" "$data/line-quotes-1g.txt")"$'\n'
    if [[ -n "${BASELINE:-}" ]]; then
        times[oldcheck]+="$(measure "$BASELINE" "$data/menu-1g.txt")"$'\n'
        times[oldline]+="$(measure "$BASELINE" "$data/line-1g.txt")"$'\n'
        times[oldreport]+="$(measure "$BASELINE" "$data/brace-1g.txt")"$'\n'
        times[oldgcc]+="$(measure "$BASELINE" -f gcc "$data/brace-1g.txt")"$'\n'
        times[oldgcclines]+="$(measure "$BASELINE" -f gcc --lines-only "$data/brace-1g.txt")"$'\n'
    fi
done
names=(wc check b1 b2 stdin line report gcc gcclines lines tokens read linequotes)
if [[ -n "${BASELINE:-}" ]]; then
    names+=(oldcheck oldline oldreport oldgcc oldgcclines)
fi
for name in "${names[@]}"; do
    read -r "${name}_s" "${name}_kib" <<<"$(printf '%s' "${times[$name]}" | best)"
done
one_wc_ms=$(median_ms wc -l "$data/one-line.txt")
one_check_ms=$(median_ms "$check" "$data/one-line.txt")
b1_report=$({ "$check" "$data/broken-1m.txt" || true; } | wc -c)
b2_report=$({ "$check" "$data/broken-2m.txt" || true; } | wc -c)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores; best of $runs runs"
echo "load average before and after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %8s s\n' "wc -l (1 GiB, 2% broken lines)" "$wc_s"
printf '%-44s %8s s   ratio %s (goal <= 2)\n' "quorvel-check (same file)" "$check_s" "$(ratio "$check_s" "$wc_s")"
printf '%-44s %8s MiB (goal <= 64)\n' "quorvel-check peak memory" "$(mib "$check_kib")"
printf '%-44s %8s s   report %s bytes\n' "quorvel-check, 1M broken lines" "$b1_s" "$b1_report"
printf '%-44s %8s s   report %s bytes\n' "quorvel-check, 2M broken lines" "$b2_s" "$b2_report"
printf '%-44s %8s (time)   %s (report)   goal <= 2 for time\n' "2M against 1M" "$(ratio "$b2_s" "$b1_s")" \
    "$(ratio "$b2_report" "$b1_report")"
printf '%-44s %8s s   %s MiB   ratio %s (time) %s (memory), goal <= 1.2\n' \
    "standard input (the 1 GiB menu)" "$stdin_s" "$(mib "$stdin_kib")" "$(ratio "$stdin_s" "$check_s")" \
    "$(ratio "$stdin_kib" "$check_kib")"
printf '%-44s %8s s   %s MiB   ratio %s (goal <= 2)\n' "1 GiB single line (CR line ends)" "$line_s" \
    "$(mib "$line_kib")" "$(ratio "$line_s" "$check_s")"
printf '%-44s %8s s   %s MiB   ratio %s (goal <= 2)\n' "the same line without comments" "$linequotes_s" \
    "$(mib "$linequotes_kib")" "$(ratio "$linequotes_s" "$check_s")"
printf '%-44s %8s s   report %s s   ratio %s (goal <= 1.1)\n' "-f gcc, 1 GiB with one unbalanced brace" \
    "$gcc_s" "$report_s" "$(ratio "$gcc_s" "$report_s")"
printf '%-44s %8s s   report %s s   ratio %s (goal <= 1.1)\n' "-f gcc --lines-only, the same file" \
    "$gcclines_s" "$report_s" "$(ratio "$gcclines_s" "$report_s")"
printf '%-44s %8s ms  wc -l %s ms   ratio %s (goal <= 1.5)\n' "one-line file, median of 20" "$one_check_ms" \
    "$one_wc_ms" "$(ratio "$one_check_ms" "$one_wc_ms")"
if [[ -n "${BASELINE:-}" ]]; then
    echo "baseline $BASELINE, in the same runs:"
    printf '%-44s %8s s   %s MiB   ratio %s against its menu (%s s)\n' "  1 GiB single line" "$oldline_s" \
        "$(mib "$oldline_kib")" "$(ratio "$oldline_s" "$oldcheck_s")" "$oldcheck_s"
    printf '%-44s %8s s   report %s s   ratio %s\n' "  -f gcc, 1 GiB with one unbalanced brace" "$oldgcc_s" \
        "$oldreport_s" "$(ratio "$oldgcc_s" "$oldreport_s")"
    printf '%-44s %8s s   report %s s   ratio %s\n' "  -f gcc --lines-only, the same file" "$oldgcclines_s" \
        "$oldreport_s" "$(ratio "$oldgcclines_s" "$oldreport_s")"
fi

printf '%-44s %8s s\n' "line check alone (--lines-only, quiet)" "$lines_s"
printf '%-44s %8s s   ratio %s (goal <= 3)   %s MiB\n' "game's tokens, whole file" "$tokens_s" \
    "$(ratio "$tokens_s" "$lines_s")" "$(awk -v k="$tokens_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-44s %8s s   %s\n' "game's reading (stops where the game stops)" "$read_s" "$("$game" read "$data/menu-1g.txt")"

# Hostile single lines against a realistic menu of the same size: the report and -f gcc, best of $runs.
hostile_ms() { # FILE ARGS...: best wall time of $runs runs, in seconds
    local file=$1 i
    shift
    for ((i = 0; i < runs; i++)); do
        measure "$check" "$@" "$file" | cut -d' ' -f1
    done | sort -n | head -1
}
for format in report gcc; do
    args=()
    [[ $format == gcc ]] && args=(-f gcc)
    menu_s=$(hostile_ms "$data/menu-256m.txt" "${args[@]}")
    for hostile in spaces nul braces; do
        hostile_s=$(hostile_ms "$data/$hostile-256m.txt" "${args[@]}")
        printf '%-44s %8s s   menu %s s   ratio %s (goal <= 2)\n' "256 MiB line of $hostile, $format" "$hostile_s" \
            "$menu_s" "$(ratio "$hostile_s" "$menu_s")"
    done
done

# The window's report of a 256 MiB single line with a broken entry, against the checker's: the window is
# driven with xdotool on an Xvfb of its own, and its report is taken as done when it has used no processor
# time for half a second.
if [[ -n "${WINDOW:-}" ]] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    (
        source scripts/xvfb.sh
        quorvel_start_xvfb
        folder=$(mktemp -d)
        # The Xvfb's own trap is replaced here: both ends are taken care of.
        trap 'rm -rf "$folder"; kill "$QUORVEL_XVFB_PID" 2>/dev/null' EXIT
        ln -s "$(pwd)/$data/broken-line-256m.txt" "$folder/commandmenu.txt"
        checker=$(measure "$check" "$folder/commandmenu.txt")
        cd "$folder"
        /usr/bin/time -v "$WINDOW" 2>time.txt &
        timed=$!
        window=
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --name '^Quorvel' | head -1) && [[ -n $window ]] && break
            sleep 0.1
        done
        program=$(pgrep -P "$timed")
        xdotool windowfocus "$window" key Return
        start=$EPOCHREALTIME end=$EPOCHREALTIME idle=0 last=
        while ((idle < 5)); do
            sleep 0.1
            ticks=$(awk '{ print $14 + $15 }' "/proc/$program/stat")
            if [[ $ticks == "$last" ]]; then idle=$((idle + 1)); else idle=0 end=$EPOCHREALTIME; fi
            last=$ticks
        done
        xdotool key Escape
        wait "$timed" || true
        printf '%-44s %8s s   %s MiB   checker %s s %s MiB (goals: memory <= 256 MiB, time <= 2x)\n' \
            "window, 256 MiB line with a broken entry" "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')" \
            "$(mib "$(awk '/Maximum resident/ { print $NF }' time.txt)")" "${checker% *}" "$(mib "${checker#* }")"
    )
fi

# The watch searches once a second on the interface thread: its time there among many windows.
if command -v Xvfb >/dev/null; then
    (
        source scripts/xvfb.sh
        quorvel_start_xvfb
        printf '%-44s %s\n' "game-window watch, one search" "$(build/bench/bench/quorvel-window-watch-bench 3000 21)"
    )
fi

if [[ "${1:-}" == "--micro" ]]; then
    (cd "$data" && ../bench/quorvel_scan_bench)
fi
